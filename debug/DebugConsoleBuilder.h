#pragma once

namespace Plumora::Utils::Debug::Console {

class DebugConsole;

/// Makes the console's object, kept across scenes: the hidden button in the bottom-left corner,
/// the window with its tab row, pages, game line and command line, all hidden until opened. A
/// second call while a console lives makes a copy that destroys itself.
DebugConsole* BuildDebugConsole();

}  // namespace Plumora::Utils::Debug::Console
