#pragma once

// The names of the commands on the in-process bus, each equal to its own name. The rules and
// the field send the first seven; the others are names nothing sends or listens to.
class Command {
public:
    Command() = delete;

    static constexpr const char* ChangeTime = "ChangeTime";
    static constexpr const char* DecreaseTime = "DecreaseTime";
    static constexpr const char* TimeEnd = "TimeEnd";
    static constexpr const char* AddScoreSound = "AddScoreSound";
    static constexpr const char* CurrentObjectSound = "CurrentObjectSound";
    static constexpr const char* WrongObjectSound = "WrongObjectSound";
    static constexpr const char* RemoveObject = "RemoveObject";

    static constexpr const char* ChangeCurrentObject = "ChangeCurrentObject";
    static constexpr const char* BeginFreeze = "BeginFreeze";
    static constexpr const char* EndFreeze = "EndFreeze";
    static constexpr const char* AddHint = "AddHint";
    static constexpr const char* ApplyHint = "ApplyHint";
    static constexpr const char* DisableHint = "DisableHint";
    static constexpr const char* ScoreForHint = "ScoreForHint";
    static constexpr const char* StartHintsPanelSplash = "StartHintsPanelSplash";
    static constexpr const char* StopHintsPanelSplash = "StopHintsPanelSplash";
    static constexpr const char* ChangeText = "ChangeText";
    static constexpr const char* DoubleClick = "DoubleClick";
};
