namespace qv_game_layer {}
