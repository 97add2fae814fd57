// Any bytes as a job file: read as JSON, taken as a job, put into a session, saved from it to a real
// file, read back and put into a second session, which must save the very same text. A job that could
// be opened once is never one that cannot be opened again. The session's tablet resolution (and so the
// scaling of the job's counts) and the locale follow from the input's length, so that the JSON stays
// whatever the fuzzer makes of it.
#include "DecimalComma.h"
#include "FuzzInput.h"
#include "ScratchDir.h"

#include "core/job/JobFile.h"
#include "core/session/Session.h"
#include "platform/qt/files/QtJobFiles.h"
#include "support/FakeSerialPort.h"
#include "support/RecordingSurface.h"
#include "support/SessionFakes.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace kestrava;
using namespace kestrava::testing;
using fuzz::Check;

struct Rig : SessionFakes {
    explicit Rig(std::size_t resolutionChoice) {
        QuietRun("Format7");
        static const char* const resolutions[][2] = {{"100", "LPI"}, {"10", "LPMM"}, {"2540", "LPI"}};
        profile.Set("Resolution", resolutions[resolutionChoice][0]);
        profile.Set("LPI_or_LPMM", resolutions[resolutionChoice][1]);
        session.Load();
    }
    FakeSerialPort port;
    RecordingSurface surface;
    Session session{Services(port, surface)};
};

[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

// Where a document holds a number that is not finite ("" when it holds none), for the report of a fault.
std::string NonFinite(const JsonValue& v, const std::string& at) {
    switch (v.GetType()) {
    case JsonValue::Type::Number: return std::isfinite(v.AsNumber()) ? "" : at;
    case JsonValue::Type::Array:
        for (std::size_t i = 0; i < v.Items().size(); ++i)
            if (std::string found = NonFinite(v.Items()[i], at + "[" + std::to_string(i) + "]"); !found.empty())
                return found;
        return "";
    case JsonValue::Type::Object:
        for (const std::string& key : v.Keys())
            if (std::string found = NonFinite(*v.Find(key), at + "." + key); !found.empty()) return found;
        return "";
    default: return "";
    }
}

// What the session holds saved as a job, with the drawing the shell would add to it.
JsonValue Saved(const Session& s, const std::optional<JobDrawing>& drawing) {
    Job job = s.CaptureJob();
    job.Drawing = drawing;
    return JobToJson(job, "2026-01-02T03:04:05");
}

void CheckSession(const Session& s) {
    for (const Measurement* m : {&s.Measurements().Accumulated(), &s.Measurements().LastMeasurement()})
        Check(std::isfinite(m->Length) && std::isfinite(m->Area) && std::isfinite(m->Volume) &&
              std::isfinite(m->Derived));
    Check(s.Points().Count() <= PointList::MaximumCount);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzz::UseDecimalComma(size / 3 % 2 == 1);
    Job job;
    try {
        job = JobFromJson(QtJobFiles::FromText(text));
    } catch (const JobFileError&) {
        return 0;
    } catch (const JobFormatError&) {
        return 0;
    }
    Rig first(size % 3);
    if (!JobRefusal(job, first.session.Digitiser().Resolution).empty()) return 0;
    first.session.RestoreJob(job);
    CheckSession(first.session);
    const JsonValue saved = Saved(first.session, job.Drawing);

    QtJobFiles files;
    const std::string path = (fuzz::ScratchDir() / "job.kestrava").string();
    Job reloaded;
    try {
        files.Write(path, saved);
        reloaded = JobFromJson(files.Read(path));
    } catch (const JobFileError& e) {
        Fail("a job opened could not be saved and read again", e.what() + (" " + NonFinite(saved, "job")));
    } catch (const JobFormatError& e) {
        Fail("a job saved could not be opened again", e.what());
    }
    Rig second(size % 3);
    const std::string refusal = JobRefusal(reloaded, second.session.Digitiser().Resolution);
    if (!refusal.empty()) Fail("a job saved is refused", refusal);
    second.session.RestoreJob(reloaded);
    CheckSession(second.session);
    const std::string before = QtJobFiles::ToText(saved);
    const std::string after = QtJobFiles::ToText(Saved(second.session, reloaded.Drawing));
    if (before != after) Fail("a job saved and opened again saves otherwise", "\n" + before + "\nbecame\n" + after);
    return 0;
}
