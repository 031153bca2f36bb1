// wq_databuild: writes one data file from its text source.
//   wq_databuild catalogue SOURCE EDITION NAMESPACE SYMBOL OUT.cpp
//   wq_databuild catalogue-names SOURCE NAMESPACE OUT.h
//   wq_databuild messages SOURCE OUT
//   wq_databuild errors SOURCE OUT
//   wq_databuild help SOURCE OUT
//   wq_databuild overlay SOURCE OUT
//   wq_databuild signal SOURCE OUT.ndx OUT.dta
//   wq_databuild hardware SOURCE HWARE12.DTA HWARE20.DTA
//   wq_databuild concat OUT HEXBYTES FILE...   (fuzz seeds: bytes, then files)
#include <cstdio>
#include <string>

#include "databuild.h"

using namespace databuild;

int main(int argc, char** argv) {
  try {
    std::string what = argc > 1 ? argv[1] : "";
    auto arg = [&](int i) {
      if (i >= argc) throw SourceError("missing arguments for " + what);
      return std::string(argv[i]);
    };
    if (what == "catalogue-names") {
      std::string header = build_catalogue_names_header(read_catalogue_names(read_text_file(arg(2))), arg(3));
      write_file(arg(4), Bytes(header.begin(), header.end()));
    } else if (what == "catalogue") {
      auto texts = read_catalogue(read_text_file(arg(2)), arg(3));
      std::string cpp = build_catalogue_cpp(texts, arg(4), arg(5));
      write_file(arg(6), Bytes(cpp.begin(), cpp.end()));
    } else if (what == "messages") {
      write_file(arg(3), build_message_file(read_library_messages(read_text_file(arg(2)))));
    } else if (what == "errors") {
      write_file(arg(3), build_error_file(read_error_classes(read_text_file(arg(2)))));
    } else if (what == "help") {
      write_file(arg(3), build_help_file(read_help(read_text_file(arg(2)))));
    } else if (what == "overlay") {
      write_file(arg(3), build_overlay(read_overlay(read_text_file(arg(2)))));
    } else if (what == "signal") {
      SignalFiles f = build_signal_files(read_plans(read_text_file(arg(2))));
      write_file(arg(3), f.index);
      write_file(arg(4), f.data);
    } else if (what == "hardware") {
      HardwareFiles f = build_hardware_files(read_hardware_codes(read_text_file(arg(2))));
      write_file(arg(3), f.codes);
      write_file(arg(4), f.configs);
    } else if (what == "concat") {
      std::string hex = arg(3);
      Bytes out;
      for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
      for (int i = 4; i < argc; ++i) {
        std::string text = read_text_file(argv[i]);
        out.insert(out.end(), text.begin(), text.end());
      }
      write_file(arg(2), out);
    } else {
      std::fprintf(stderr, "usage: wq_databuild catalogue|catalogue-names|messages|errors|help|overlay|signal|hardware ...\n");
      return 2;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "wq_databuild: %s: %s\n", argc > 2 ? argv[2] : "", e.what());
    return 1;
  }
  return 0;
}
