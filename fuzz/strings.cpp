// The text table: a text file merged (either whitespace setting), every text looked up,
// and replace() on it with a search and replacement taken from the input. replace() must
// end; with a shorter replacement no occurrence is left.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

#include "ENGINE/UTILS/SStrings.h"
#include "fuzz/FuzzCheck.h"
#include "runtime/Trace.h"
#include "runtime/Xml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    rt::xml::set_ignore_whitespace(in.ConsumeBool());
    std::string search = in.ConsumeRandomLengthString(16);
    std::string with = in.ConsumeRandomLengthString(16);
    std::string text = in.ConsumeRemainingBytesAsString();
    std::string error;
    auto doc = rt::xml::parse(text, &error);
    std::vector<std::string> values = {text};
    if (doc) {
        SStrings::AddStrings(*doc);
        for (auto item : doc->document_element().children("text"))
            values.push_back(SStrings::getString(item.attribute("id").value()));
    }
    for (const std::string& v : values) {
        std::string out = SStrings::replace(v, search, with);
        if (search.empty()) {
            QV_FUZZ_CHECK(out == v);
        } else if (with.size() < search.size()) {
            QV_FUZZ_CHECK(out.find(search) == std::string::npos);
            QV_FUZZ_CHECK(out.size() <= v.size());
        } else {
            QV_FUZZ_CHECK(out.size() <= v.size() + v.size() / search.size() * (with.size() - search.size()));
        }
    }
    return 0;
}
