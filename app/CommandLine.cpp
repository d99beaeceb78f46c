/*
 * Turns the argument list into a checked CommandLine. Options builds a table from option name to
 * setter; ParseCommandLine splits each argument into name and value and looks the name up there,
 * and the setter converts, checks and stores the value. A setter returns nothing on success, or a
 * text saying what was expected. Problems are gathered instead of stopping at the first, and a
 * single one makes the whole parse fail, so the caller never gets a half-valid CommandLine.
 */
#include "app/CommandLine.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace veltra {
namespace {

// Accepts the text only if the number fills it completely: from_chars stops at the first character
// it cannot use, so "12x" yields 12 but ends early and is refused. Empty text, leading spaces, a
// plus sign and overflow give nothing as well.
template <typename Number> std::optional<Number> ParseNumber(const std::string& text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

struct Option {
    // Tells the parser whether to fetch a value; apply gets an empty string when this is false.
    bool takesValue;
    std::function<std::optional<std::string>(CommandLine&, const std::string&)> apply;
};

// A new option needs an entry here, a field in CommandLine and a line in UsageText.
std::map<std::string, Option> Options() {
    // Captures a pointer to member, so one lambda serves the different bool fields. It can switch
    // a flag on but not off.
    auto flag = [](bool CommandLine::*member) {
        return Option{false, [member](CommandLine& line, const std::string&) -> std::optional<std::string> {
                          line.*member = true;
                          return std::nullopt;
                      }};
    };
    auto path = [](std::optional<std::filesystem::path> CommandLine::*member) {
        return Option{true,
                      [member](CommandLine& line, const std::string& value) -> std::optional<std::string> {
                          line.*member = value;
                          return std::nullopt;
                      }};
    };
    return {
        {"--headless", flag(&CommandLine::headless)},
        {"--offline", flag(&CommandLine::offline)},
        {"--bench", flag(&CommandLine::bench)},
        {"--physics-debug", flag(&CommandLine::physicsDebug)},
        {"--help", flag(&CommandLine::help)},
        {"--script", path(&CommandLine::script)},
        {"--dump", path(&CommandLine::dump)},
        {"--screenshot", path(&CommandLine::screenshot)},
        {"--scene",
         {true,
          [](CommandLine& line, const std::string& value) -> std::optional<std::string> {
              line.scene = value;
              return std::nullopt;
          }}},
        {"--data-dir",
         {true,
          [](CommandLine& line, const std::string& value) -> std::optional<std::string> {
              line.dataDir = value;
              return std::nullopt;
          }}},
        {"--frames",
         {true,
          [](CommandLine& line, const std::string& value) -> std::optional<std::string> {
              const auto frames = ParseNumber<long long>(value);
              // Zero is allowed and makes Run skip its frame loop; "-5" parses as a number and is
              // refused by the range test.
              if (!frames || *frames < 0) {
                  return "expected a frame count (a whole number, 0 or more)";
              }
              line.frames = *frames;
              return std::nullopt;
          }}},
        {"--fixed-dt",
         {true,
          [](CommandLine& line, const std::string& value) -> std::optional<std::string> {
              const auto delta = ParseNumber<double>(value);
              // from_chars also reads "inf" and "nan". The finite test is needed because nan would
              // slip through both comparisons.
              if (!delta || !std::isfinite(*delta) || *delta <= 0.0 || *delta > 1.0) {
                  return "expected seconds per frame, more than 0 and at most 1";
              }
              line.frameDelta = static_cast<float>(*delta);
              return std::nullopt;
          }}},
        {"--seed",
         {true,
          [](CommandLine& line, const std::string& value) -> std::optional<std::string> {
              // Parsed as unsigned, so a minus sign already fails here and no range test is
              // needed.
              const auto seed = ParseNumber<std::uint64_t>(value);
              if (!seed) {
                  return "expected a whole number, 0 or more";
              }
              line.seed = *seed;
              return std::nullopt;
          }}},
        {"--ads",
         {true,
          [](CommandLine& line, const std::string& value) -> std::optional<std::string> {
              if (value == "test") {
                  line.ads = AdUnits::Test;
              } else if (value == "placeholder") {
                  line.ads = AdUnits::Placeholder;
              } else {
                  return "expected test or placeholder";
              }
              return std::nullopt;
          }}},
    };
}

} // namespace

engine::Result<CommandLine> ParseCommandLine(const std::vector<std::string>& arguments) {
    const auto options = Options();
    CommandLine line;
    std::vector<std::string> problems;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        std::string name = arguments[index];
        std::optional<std::string> value;
        // Splits at the first equals sign, so "--scene=a=b" gives the value "a=b" and "--scene="
        // an empty one. An argument without leading dashes stays whole and is reported as unknown.
        if (const auto equals = name.find('='); equals != std::string::npos && name.starts_with("--")) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        const auto option = options.find(name);
        if (option == options.end()) {
            problems.push_back(fmt::format("unknown option '{}'", name));
            continue;
        }
        if (!option->second.takesValue) {
            if (value) {
                problems.push_back(fmt::format("{} takes no value", name));
                continue;
            }
            option->second.apply(line, {});
            continue;
        }
        if (!value) {
            // The next argument is taken unless it looks like an option, so "--frames --bench"
            // reports the missing value and still handles --bench. A value that itself starts with
            // two dashes must use the equals form.
            if (index + 1 >= arguments.size() || arguments[index + 1].starts_with("--")) {
                problems.push_back(fmt::format("{} needs a value", name));
                continue;
            }
            // The increment steps over the value, or the loop would read it as an option.
            value = arguments[++index];
        }
        if (auto problem = option->second.apply(line, *value)) {
            problems.push_back(fmt::format("{} '{}': {}", name, *value, *problem));
        }
    }
    if (!problems.empty()) {
        return engine::Result<CommandLine>::Failure(std::move(problems));
    }
    return line;
}

// The defaults are written out by hand: 3600 repeats kDefaultHeadlessFrames in Runner.cpp, and
// 1/60, 0 and placeholder repeat the initialisers in CommandLine. Change them together.
std::string UsageText() {
    return "usage: veltra [options]\n"
           "  --headless           no window and no audio device\n"
           "  --scene NAME         start in this scene instead of the first of assets/build.json\n"
           "  --frames N           run N frames, then exit (headless default: 3600)\n"
           "  --fixed-dt S         seconds per headless frame (default 1/60)\n"
           "  --seed N             random seed (default 0)\n"
           "  --data-dir DIR       settings database and logs (default ~/.local/share/veltra)\n"
           "  --script FILE        a JSON scenario of inputs and calls by frame\n"
           "  --dump FILE          write a JSON snapshot of the run at exit\n"
           "  --screenshot FILE    write a PNG of the last frame\n"
           "  --ads=test|placeholder  advertising unit identifiers (default placeholder)\n"
           "  --offline            report no network\n"
           "  --bench              print frame-time statistics at exit\n"
           "  --physics-debug      draw the colliders of the physics world\n"
           "  --help               this text\n";
}

} // namespace veltra
