// plumvale-rig: turns a rig folder (parts as SVG, rig.json, skins, animation texts) into a
// skeleton file and its texture atlases.
//
//   plumvale-rig --input assets/skeletons/character --skeleton build/assets/skeletons/Character.json
//                --atlases build/assets/atlases --work build/rig/character [--scales 1,2]

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/rig/RigBuilder.h"

namespace {

// Hands back 2 for main to return, so a bad command line can be told from a rig that did not
// build, which ends with 1. An empty problem, as for --help, prints the usage line alone.
int Usage(const std::string& problem) {
  if (!problem.empty()) std::cerr << "plumvale-rig: " << problem << "\n";
  std::cerr << "usage: plumvale-rig --input DIR --skeleton FILE.json --atlases DIR --work DIR [--scales 1,2]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  rig::RigOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--help" || a == "-h") return Usage("");
    // Checked before the option's name, so an unknown word at the very end is reported as lacking
    // a value rather than as unknown.
    if (!hasValue) return Usage(a + " needs a value");
    const std::string& v = args[++i];
    if (a == "--input") {
      options.input = v;
    } else if (a == "--skeleton") {
      options.skeletonOut = v;
    } else if (a == "--atlases") {
      options.atlasOut = v;
    } else if (a == "--work") {
      options.work = v;
    } else if (a == "--scales") {
      // Drops the default {1, 2} first, so the list given replaces it; of several --scales the
      // last one counts.
      options.scales.clear();
      std::istringstream list(v);
      std::string item;
      while (std::getline(list, item, ',')) {
        // Whole items are compared, so "12", "1, 2" with its space and the empty item in "1,,2"
        // are refused. What passes is a single digit, so '3' - '0' = 3 is enough to convert it.
        if (item != "1" && item != "2" && item != "3" && item != "4")
          return Usage("--scales takes integers from 1 to 4");
        options.scales.push_back(item[0] - '0');
      }
    } else {
      return Usage("unknown option " + a);
    }
  }
  if (options.input.empty() || options.skeletonOut.empty() || options.atlasOut.empty() || options.work.empty()) {
    return Usage("--input, --skeleton, --atlases and --work are needed");
  }
  const rig::RigReport report = rig::BuildRig(options);
  for (const std::string& e : report.errors) std::cerr << e << "\n";
  if (!report.Ok()) {
    std::cerr << "plumvale-rig: " << options.input.generic_string() << " not built (" << report.errors.size()
              << " problems)\n";
    return 1;
  }
  std::cout << "plumvale-rig: " << options.skeletonOut.filename().string() << ": " << report.skinCount << " skins, "
            << report.partCount << " parts, " << report.animationCount << " animations, " << report.iconCount
            << " icons\n";
  return 0;
}
