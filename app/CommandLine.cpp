/*
 * Turns the program's arguments into a CommandLine in one pass from left to right and holds the
 * help text. An option that needs a value consumes the argument after it, and the values are
 * checked on the spot, so a caller gets either a complete set of options or the first error as a
 * sentence to show. Options that were not given keep their defaults or stay empty.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

namespace {

// Succeeds only when the whole text is one number: "12x" reads 12 but leaves ptr short of end, an
// empty text sets ec, and so does a value too large for T. Since "12x" still writes 12 to `out`,
// use `out` only after a true result.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [ptr, ec] = std::from_chars(begin, end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

// Nothing ties this text to the parser, so an option added to ParseCommandLine has to be described
// here by hand.
std::string UsageText() {
  return "Usage: plumvale [options]\n"
         "\n"
         "Plays Plumvale: in a window where a display exists, headless otherwise.\n"
         "\n"
         "Options:\n"
         "  --headless           run without a window (no display needed)\n"
         "  --data-dir DIR       where saves live (default: $XDG_DATA_HOME/plumvale or ~/.local/share/plumvale)\n"
         "  --assets DIR         the game's content folder (default: the one the game was built with)\n"
         "  --frames N           stop after N frames\n"
         "  --fixed-dt S         advance every frame by exactly S seconds (headless default: 1/60)\n"
         "  --scenario FILE      play a scenario file headless and print its results as JSON lines;\n"
         "                       without --data-dir it runs on a fresh temporary data folder\n"
         "  --demo               play the scripted demo headless: one plain line per step, and its\n"
         "                       pictures in a new folder it names at the end\n"
         "  --screenshot PATH    write the last frame to a PNG file\n"
         "  --scene NAME         start in that scene instead of the first one (RenderDemo: the\n"
         "                       engine's drawing demo)\n"
         "  --help               show this text\n"
         "\n"
         "Environment:\n"
         "  PLUMVALE_SECURE_KEY  64 hexadecimal digits: the key of the encrypted saves, instead of the\n"
         "                       key file kept in the data folder\n";
}

// Expects the arguments without the program name, since args[0] is already read as an option. When
// an option is repeated, the later value replaces the earlier one.
engine::Result<CommandLine> ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Steps `i` onto the value, so the loop goes on after it. `arg` is bound to the option's own
    // string and not to the index, so messages written after the step still name the option.
    auto value = [&]() -> engine::Result<std::string> {
      if (i + 1 >= args.size()) return engine::Error{"option " + arg + " needs a value"};
      return args[++i];
    };
    if (arg == "--help" || arg == "-h") {
      cl.help = true;
    } else if (arg == "--headless") {
      cl.headless = true;
    } else if (arg == "--demo") {
      cl.demo = true;
    } else if (arg == "--data-dir" || arg == "--assets" || arg == "--scenario" || arg == "--screenshot") {
      auto v = value();
      if (!v) return engine::Error{v.error()};
      if (v->empty()) return engine::Error{"option " + arg + " needs a path"};
      std::filesystem::path p(*v);
      if (arg == "--data-dir") cl.dataDir = p;
      if (arg == "--assets") cl.assetDir = p;
      if (arg == "--scenario") cl.scenario = p;
      if (arg == "--screenshot") cl.screenshot = p;
    } else if (arg == "--scene") {
      auto v = value();
      if (!v) return engine::Error{v.error()};
      if (v->empty()) return engine::Error{"option --scene needs a scene name"};
      cl.scene = *v;
    } else if (arg == "--frames") {
      auto v = value();
      if (!v) return engine::Error{v.error()};
      long n = 0;
      // 0 is accepted; "-5" parses as a number and is refused by the sign check.
      if (!ParseNumber(*v, n) || n < 0) return engine::Error{"--frames needs a whole number of frames, got '" + *v + "'"};
      cl.frames = n;
    } else if (arg == "--fixed-dt") {
      auto v = value();
      if (!v) return engine::Error{v.error()};
      float s = 0;
      // from_chars also reads "nan", which would pass both range comparisons because they are
      // false for it, so isfinite has to refuse it. "1" is accepted, "1.5" is not.
      if (!ParseNumber(*v, s) || !std::isfinite(s) || s <= 0.0f || s > 1.0f) {
        return engine::Error{"--fixed-dt needs seconds above 0 and at most 1, got '" + *v + "'"};
      }
      cl.fixedDt = s;
    } else {
      return engine::Error{"unknown option '" + arg + "' (see --help)"};
    }
  }
  return cl;
}
