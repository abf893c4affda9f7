// A small audio host that knows the registered plug-in only through COM: it plays audio through it and shows its
// editor.

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "Tools/TestHost/PageWindow.h"
#include "Tools/TestHost/Player.h"

namespace TestHost {
namespace {

constexpr const char* kUsage = "usage: testhost [--seconds N] [--screenshot FILE.png] [FILE.wav]";

struct COptions {
    std::optional<std::string> wavFile;                 ///< the built-in signal without one
    std::optional<std::chrono::duration<double>> time;  ///< until the window is closed without one
    std::optional<std::string> screenshotFile;          ///< taken at the end
};

std::chrono::duration<double> ParseSeconds(std::string_view text) {
    double seconds = 0;
    // Comparing `end` with the end of the text refuses trailing characters, as in "5s". The
    // negated comparison also refuses "nan", which parses but is not greater than 0.
    const auto [end, error] = std::from_chars(text.begin(), text.end(), seconds);
    if (error != std::errc() || end != text.end() || !(seconds > 0)) {
        throw CHostError("--seconds needs a positive number, not \"" + std::string(text) + "\"");
    }
    return std::chrono::duration<double>(seconds);
}

// A repeated option replaces its earlier value, whereas a second file name is an error.
COptions ParseOptions(std::span<char*> arguments) {
    COptions options;
    for (auto next = arguments.begin(); next != arguments.end();) {
        const std::string_view argument = *next++;
        // An option that comes last, without its value, matches no branch below and ends in the
        // throw.
        const bool hasValue = next != arguments.end();
        if (argument == "--seconds" && hasValue) {
            options.time = ParseSeconds(*next++);
        } else if (argument == "--screenshot" && hasValue) {
            options.screenshotFile = *next++;
        } else if (!argument.starts_with("--") && !options.wavFile) {
            options.wavFile = argument;
        } else {
            throw CHostError("cannot use \"" + std::string(argument) + "\"\n" + kUsage);
        }
    }
    return options;
}

void Run(const COptions& options) {
    // The clip is loaded first, so a bad file is reported before a window appears.
    CAudioClip clip = options.wavFile ? LoadWav(*options.wavFile) : MakeDemoClip();

    // The order of these locals matters: they are destroyed in reverse, so the player ends its
    // thread first, then the window closes its page, and the plug-in is released while COM is
    // still initialised.
    const QuarnExt::DXPlugin::CComScope com;
    const auto plugin = CreatePlugin();
    CPageWindow window(*plugin.Get());
    const CPlayer player(plugin, std::move(clip));
    // A refusal on the playing thread surfaces here as an exception on the GUI thread; it ends the
    // message loop and skips the screenshot.
    window.Run(options.time, [&] { player.CheckPlaying(); });
    if (options.screenshotFile) window.SaveScreenshot(*options.screenshotFile);
}

}  // namespace
}  // namespace TestHost

int main(int argc, char** argv) try {
    TestHost::Run(TestHost::ParseOptions({argv + 1, argv + argc}));
    return EXIT_SUCCESS;
} catch (const std::exception& error) {
    std::fprintf(stderr, "error: %s\n", error.what());
    return EXIT_FAILURE;
}
