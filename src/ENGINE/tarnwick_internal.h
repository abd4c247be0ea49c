#pragma once

// Operations that engine classes call on each other and game code never calls live in
// the namespace tarnwick_internal. Game code (src/ outside ENGINE) must not use it.
namespace tarnwick_internal {}
