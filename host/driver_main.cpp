// tlvderive: the command-line driver. It stands where rustc calls a derive:
// it lexes a Rust file, hands the tokens to the engine and prints what comes
// back.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "host/driver.h"
#include "platform/lex/lexer.h"
#include "platform/lex/printer.h"
#include "platform/lex/source.h"
#include "src/lib.h"

namespace {

// Printed on standard output for help and on standard error after a usage error. It is plain text,
// so a change to the commands or options in main has to be repeated here.
constexpr const char* kUsage =
    "usage: tlvderive COMMAND [ARGS]\n"
    "\n"
    "commands:\n"
    "  tokens [FILE|-]         print the tokens of a Rust file, one per line\n"
    "  derive [--compact] NAME [FILE|-]\n"
    "                          run derive NAME on the one item in FILE and\n"
    "                          print the generated code\n"
    "  expand [--compact] [FILE|-]\n"
    "                          run every derive of this system named in a\n"
    "                          #[derive(...)] of FILE and print the results\n"
    "  list                    print the derives and their helper attributes\n"
    "  asn1 [--ber] [-o FILE] MODULE.asn...\n"
    "                          compile ASN.1 modules to Rust types with these\n"
    "                          derives (BER decoders with --ber) and print\n"
    "                          them, or write them to FILE\n"
    "  --help                  show this text\n"
    "\n"
    "FILE defaults to standard input (also written -). The generated code is\n"
    "printed on lines, one item, statement or match arm each; --compact\n"
    "prints each expansion on one line.\n"
    "Exit status: 0 on success, 1 on errors in the input, 2 on usage errors.\n";

// Returns the status instead of exiting, so main can write `return usage_error(...)` from any
// branch.
int usage_error(const std::string& message) {
  std::cerr << "tlvderive: " << message << "\n\n" << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // The program name is dropped but the command is kept as args[0], so the size checks below count
  // it: `list` alone has size 1.
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return usage_error("missing command");
  // A reference into args. The erase below starts at index 1 or later, which leaves a reference to
  // element 0 valid.
  const std::string& cmd = args[0];
  if (cmd == "--help" || cmd == "-h" || cmd == "help") {
    std::cout << kUsage;
    return 0;
  }
  // --compact may stand anywhere after derive or expand.
  tlv::driver::Format format = tlv::driver::Format::Lines;
  if (cmd == "derive" || cmd == "expand") {
    // Erasing moves the next argument into slot i, so i advances only when nothing was removed.
    // `derive --compact ToStatic` becomes `derive ToStatic`, and the size checks never see the
    // option.
    for (std::size_t i = 1; i < args.size();) {
      if (args[i] == "--compact") {
        format = tlv::driver::Format::Compact;
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
  }
  try {
    if (cmd == "list") {
      if (args.size() != 1) return usage_error("list takes no argument");
      std::cout << tlv::driver::list_text();
      return 0;
    }
    if (cmd == "asn1") {
      bool ber = false;
      std::string output;
      std::vector<std::string> paths;
      for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--ber") {
          ber = true;
        } else if (args[i] == "-o") {
          // The argument after -o is taken as it is, even if it starts with '-'. When -o is
          // repeated, the last one wins.
          if (i + 1 >= args.size()) return usage_error("-o needs a FILE");
          output = args[++i];
        } else if (!args[i].empty() && args[i][0] == '-' && args[i] != "-") {
          return usage_error("unknown option `" + args[i] + "` of asn1");
        } else {
          // A lone `-` lands here too, and run_asn1 opens it as a file name, not as standard
          // input.
          paths.push_back(args[i]);
        }
      }
      if (paths.empty()) return usage_error("asn1 needs at least one MODULE file");
      return tlv::driver::run_asn1(paths, ber, output, std::cout, std::cerr);
    }
    if (cmd == "tokens" || cmd == "expand") {
      // Size 2 is the command plus one FILE; with size 1 the path falls back to standard input.
      if (args.size() > 2) return usage_error(cmd + " takes at most one FILE");
      std::string path = args.size() == 2 ? args[1] : "-";
      tlv::driver::Input in;
      if (!tlv::driver::read_input(path, in, std::cerr)) return 1;
      return cmd == "tokens" ? tlv::driver::run_tokens(in, std::cout, std::cerr)
                             : tlv::driver::run_expand(in, std::cout, std::cerr, format);
    }
    if (cmd == "derive") {
      if (args.size() < 2) return usage_error("derive needs a derive NAME");
      if (args.size() > 3) return usage_error("derive takes NAME and at most one FILE");
      // The name is looked up before any input is read, so an unknown derive gives status 2
      // whether or not FILE exists.
      const tlv::DeriveEntry* entry = tlv::find_derive(args[1]);
      if (!entry) {
        std::string names;
        for (const tlv::DeriveEntry& e : tlv::registry()) {
          if (!names.empty()) names += ", ";
          names += e.name;
        }
        return usage_error("unknown derive `" + args[1] + "`; the derives are: " + names);
      }
      std::string path = args.size() == 3 ? args[2] : "-";
      tlv::driver::Input in;
      if (!tlv::driver::read_input(path, in, std::cerr)) return 1;
      return tlv::driver::run_derive(*entry, in, std::cout, std::cerr, format);
    }
  } catch (const std::exception& e) {
    // Status 3 keeps an exception apart from errors in the input (1) and wrong usage (2).
    std::cerr << "tlvderive: internal error: " << e.what() << "\n";
    return 3;
  }
  // Each command branch above returns, so only a name that matched none of them gets here.
  return usage_error("unknown command `" + cmd + "`");
}
