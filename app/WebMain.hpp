#pragma once

namespace vorlix {

/// The browser's start: reads the page's URL query as the command line (WebOptions), starts
/// the game and hands its frame step to the browser's frame callback. Returns at once; the
/// run then lives on the heap until the game ends, when the page is told its exit code.
int StartInBrowser(const char* programName);

} // namespace vorlix
