// The two editions of the programmer differ only in their edition data; of
// what the forms show, only the label of the 5+1 encoding option
// (MSG_N5_1_ENCODING_AUSTRAILIA_ONLY) may differ between them, and it does
// not.
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "databuild.h"
#include "form_builders.h"
#include "personality_fixture.h"

namespace testpers {
namespace {

std::string read_source(const std::string& relative) {
  std::ifstream in(std::string(WQ_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every text a form shows, keyed by where it is shown.
std::map<std::string, std::string> shown_texts(forms::FormRecord& form) {
  std::map<std::string, std::string> texts;
  texts["title"] = form.title ? *form.title : "";
  for (size_t i = 0; i < form.fields.size(); ++i) {
    forms::FieldRecord& f = form.fields[i];
    const std::string at = "field " + std::to_string(i);
    texts[at + " label"] = label_of(f);
    if (const auto* t = f.Data<forms::ToggleData>()) texts[at + " toggle"] = t->off + "/" + t->on;
    if (const forms::ListValue* v = f.ListVal()) {
      int n = 0;
      for (const platform::ListItem* item = v->list.head; item; item = item->next)
        texts[at + " item " + std::to_string(n++)] = item->text;
    }
  }
  return texts;
}

class EditionTest : public PersonalityTest {
 protected:
  // Builds every form with one edition's catalogue and takes its texts.
  std::map<std::string, std::string> texts_of_edition(const char* edition) {
    catalogue = databuild::read_catalogue(read_source("data/catalogue/radioprog.txt"), edition);
    pointers.clear();
    for (const std::string& t : catalogue) pointers.push_back(t.c_str());
    forms::SetMessageCatalogue(pointers.data(), pointers.size());
    std::map<std::string, std::string> all;
    for (const Builder& b : all_builders())
      for (const auto& [where, text] : shown_texts(Keep(b.build(personality::DEFAULT_FEATURE_LEVEL))))
        all[std::string(b.name) + " " + where] = text;
    return all;
  }
  std::vector<std::string> catalogue;
  std::vector<const char*> pointers;
};

TEST_F(EditionTest, FormsShowTheSameTextsInBothEditions) {
  const auto v4 = texts_of_edition("v4");
  const auto v3 = texts_of_edition("v3");
  ASSERT_EQ(v4.size(), v3.size());
  ASSERT_GT(v4.size(), 500u);
  for (const auto& [where, text] : v4) {
    auto other = v3.find(where);
    ASSERT_NE(other, v3.end()) << where;
    EXPECT_EQ(other->second, text) << where;
  }
  EXPECT_EQ(v4.at("selcall field 3 label"), "5+1 Encoding (Austrailia Only)");
  EXPECT_EQ(v3.at("selcall field 3 label"), "5+1 Encoding (Austrailia Only)");
}

// The compiled catalogue is the one the source gives for V4.00.
TEST_F(EditionTest, CompiledCatalogueIsTheSourcesV4) {
  std::map<std::string, std::string> compiled;
  for (const Builder& b : all_builders())
    for (const auto& [where, text] : shown_texts(Keep(b.build(personality::DEFAULT_FEATURE_LEVEL))))
      compiled[std::string(b.name) + " " + where] = text;
  EXPECT_EQ(compiled, texts_of_edition("v4"));
}

}  // namespace
}  // namespace testpers
