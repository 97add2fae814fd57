// A file manager knows a job by its opening bytes as well as by its name: the magic of the job file type
// must be what every saved job begins with, whatever the job holds.
#include "core/job/JobFile.h"
#include "platform/qt/files/QtJobFiles.h"

#include "platform/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace kestrava::testing {
namespace {

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The value of the magic's string match, with the XML's character references resolved.
std::string MagicOpening() {
    const std::string xml = FileText(KESTRAVA_MIME_XML);
    const std::string::size_type match = xml.find("<match type=\"string\" offset=\"0\" value=\"");
    if (match == std::string::npos) return {};
    const std::string::size_type start = xml.find("value=\"", match) + 7;
    std::string value = xml.substr(start, xml.find('"', start) - start);
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"&#10;", "\n"}, {"&quot;", "\""}, {"&amp;", "&"}})
        for (auto at = value.find(from); at != std::string::npos; at = value.find(from, at + to.size()))
            value.replace(at, from.size(), to);
    return value;
}

Job OneSheet() { return {}; }

Job SheetsAndItems() {
    Job job;
    job.Sheets.resize(2);
    Item floors;
    floors.Id = 1;
    floors.Name = "Floors";
    job.Items.push_back(floors);
    job.CurrentItem = 1;
    return job;
}

TEST(JobFileOpening, EverySavedJobBeginsWithTheFileTypesMagic) {
    const std::string magic = MagicOpening();
    ASSERT_GT(magic.size(), 8u) << "no string match at offset 0 in " << KESTRAVA_MIME_XML;
    TempDir dir;
    QtJobFiles files;
    for (const auto& [name, job] : {std::pair{"one sheet", OneSheet()}, {"sheets and items", SheetsAndItems()}}) {
        const std::string path = dir.File("job.kestrava");
        files.Write(path, JobToJson(job, "2027-01-04 08:30:00"));
        EXPECT_EQ(FileText(path).substr(0, magic.size()), magic) << name;
    }
}

} // namespace
} // namespace kestrava::testing
