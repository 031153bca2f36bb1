/*
 * Turns plan lines into nested plans, pages and entries, and those into two byte streams: the
 * data, and an index of six-byte records pointing into it. Numbers wider than a byte go out high
 * byte first. The reader enforces the nesting and the entry kinds, and the builder depends on
 * that.
 */
#include "signal_files.h"

#include "source_lines.h"

namespace databuild {
namespace {

// One entry line of a page: field index, kind, value.
PlanEntry parse_plan_entry(const SourceLine& line, const std::string& field_word, size_t& pos) {
  int64_t field = 0;
  if (!parse_number(field_word, field)) fail_at(line, "expected a field index");
  PlanEntry e;
  e.field = static_cast<int>(field);
  e.kind = read_word(line.text, pos);
  if (e.kind == "text") e.text = read_quoted(line, pos);
  else if (e.kind == "byte" || e.kind == "int" || e.kind == "list" || e.kind == "long")
    e.number = read_number(line, pos, "a value");
  else fail_at(line, "expected byte, text, int, list or long");
  return e;
}

void put_be16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v >> 8));
  b.push_back(static_cast<uint8_t>(v));
}

void put_be32(Bytes& b, uint32_t v) {
  put_be16(b, v >> 16);
  put_be16(b, v & 0xFFFF);
}

// The kind only selects the width and is not written itself. The last branch takes whatever is not
// numeric as text, which holds because parse_plan_entry lets just five kinds through. An int of -2
// goes out as FF FE.
void put_plan_entry(Bytes& data, const PlanEntry& e) {
  data.push_back(static_cast<uint8_t>(e.field));
  uint32_t v = static_cast<uint32_t>(e.number);
  if (e.kind == "byte" || e.kind == "list") data.push_back(static_cast<uint8_t>(v));
  else if (e.kind == "int") put_be16(data, v & 0xFFFF);
  else if (e.kind == "long") put_be32(data, v);
  else {
    data.insert(data.end(), e.text.begin(), e.text.end());
    data.push_back(0);
  }
}

}  // namespace

std::vector<Plan> read_plans(std::string_view source) {
  std::vector<Plan> plans;
  bool open = false;
  for (const SourceLine& line : split_source_lines(source, false)) {
    size_t pos = 0;
    std::string w = read_word(line.text, pos);
    if (w == "plan") {
      if (open) fail_at(line, "plan inside a plan");
      plans.push_back({static_cast<uint32_t>(read_number(line, pos, "an application code")), {}});
      open = true;
    } else if (w == "end") {
      if (!open) fail_at(line, "end outside a plan");
      open = false;
    } else if (w == "page") {
      if (!open) fail_at(line, "page outside a plan");
      plans.back().pages.push_back({static_cast<int>(read_number(line, pos, "a page number")), {}});
    } else {
      // A plan starts with no pages, and back() on an empty list is undefined, so an entry
      // straight after `plan` must fail here.
      if (!open || plans.back().pages.empty()) fail_at(line, "entry outside a page");
      plans.back().pages.back().entries.push_back(parse_plan_entry(line, w, pos));
    }
  }
  if (open) throw SourceError("the last plan has no end");
  return plans;
}

uint32_t sum_signal_data(const Bytes& data) {
  uint32_t sum = 0;
  // Bytes from 0x80 up count as negative, and the unsigned sum wraps: FF 02 gives 1.
  for (uint8_t v : data) sum += static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(v)));
  return sum;
}

SignalFiles build_signal_files(const std::vector<Plan>& plans) {
  SignalFiles f;
  for (const Plan& plan : plans) {
    put_be16(f.index, plan.code);
    // Taken before the plan's own bytes are added, so it is where the plan starts. A first plan
    // with one empty page fills four bytes, which puts the second at 4.
    put_be32(f.index, static_cast<uint32_t>(f.data.size()));
    for (const PlanPage& page : plan.pages) {
      f.data.push_back('P');
      f.data.push_back(static_cast<uint8_t>(page.page));
      for (const PlanEntry& e : page.entries) put_plan_entry(f.data, e);
    }
    f.data.push_back('X');
    f.data.push_back(0);
  }
  // The closing record has the shape of the others, with code 0 and the sum in place of the
  // offset. It comes last because the sum covers all the data.
  put_be16(f.index, 0);
  put_be32(f.index, sum_signal_data(f.data));
  return f;
}

}  // namespace databuild
