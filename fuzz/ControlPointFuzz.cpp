// The control-point side of the calibration: the settings file's "[Control Points]" and "[Accuracy]"
// sections with any texts in them, loaded by a session (whose scale must stay usable), saved to a real
// file and loaded again in a decimal-comma locale (the same points, digit for digit); the fits of the
// loaded points and pairs; and the dialog's two tables driven by presses, typed coordinates and
// distances, ticks and removals, with the fit's invariants checked after every step.
#include "DecimalComma.h"
#include "FuzzInput.h"
#include "ScratchDir.h"

#include "calibration/ControlPointTable.h"
#include "calibration/DistancePairTable.h"
#include "calibration/FitSettings.h"
#include "calibration/ScaleLimits.h"
#include "core/session/Session.h"
#include "platform/IniProfile.h"
#include "platform/Numbers.h"
#include "support/FakeSerialPort.h"
#include "support/RecordingSurface.h"
#include "support/SessionFakes.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace kestrava;
using namespace kestrava::testing;
using fuzz::Check;

bool Finite(FitPoint p) { return std::isfinite(p.X) && std::isfinite(p.Y); }

// A press in tablet counts: a whole number of either sign, as the tablet or the mouse gives one.
double Count(fuzz::Input& in) {
    std::int32_t v = 0;
    for (int i = 0; i < 4; ++i) v = static_cast<std::int32_t>(static_cast<std::uint32_t>(v) << 8 | in.Byte());
    return v;
}

// A number as the file may hold it: written plainly, or any text.
std::string NumberText(fuzz::Input& in) {
    static const char* const texts[] = {"", " 1 ", "1e999", "-1e-999", "0x10", "1,5", "1D3", "nan", "inf", "+.5"};
    const std::uint8_t how = in.Byte();
    if (how < 160) return numbers::General(in.Number());
    if (how < 240) return texts[how % (sizeof texts / sizeof texts[0])];
    return in.Text();
}

std::string Entry(fuzz::Input& in, int count) {
    if (in.Byte() > 250) return in.Text();
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? "," : "") + NumberText(in);
    return text;
}

// The sections as the file would hold them, in `profile`.
void WriteSections(fuzz::Input& in, Profile& profile) {
    if (in.Flag()) profile.Write("Accuracy", "Tablet Accuracy", NumberText(in));
    const std::uint8_t how = in.Byte();
    const int points = how % 12, pairs = how / 12 % 12;
    profile.Write("Control Points", "Count", in.Flag() ? NumberText(in) : std::to_string(points));
    for (int i = 1; i <= points; ++i) profile.Write("Control Points", "Point" + std::to_string(i), Entry(in, 5));
    profile.Write("Control Points", "Distances", in.Flag() ? NumberText(in) : std::to_string(pairs));
    for (int i = 1; i <= pairs; ++i) profile.Write("Control Points", "Pair" + std::to_string(i), Entry(in, 6));
}

void CheckFit(const FitResult& fit, const std::vector<ControlPair>& pairs) {
    if (!fit.Ok) {
        Check(!fit.Reason.empty());
        return;
    }
    const PlaneTransform& t = fit.Transform;
    Check(t.Invertible());
    Check(std::isfinite(t.A) && std::isfinite(t.B) && std::isfinite(t.C) && std::isfinite(t.D) &&
          std::isfinite(t.Tx) && std::isfinite(t.Ty));
    Check(fit.Residuals.size() == pairs.size());
    Check(fit.UsedPoints >= FitMinimumPoints(fit.Kind));
    Check(fit.DegreesOfFreedom == 2 * fit.UsedPoints - fit.Parameters);
    Check(std::isfinite(fit.Rms) && fit.Rms >= 0 && !std::isnan(fit.SourceRms));
    Check(fit.WorstPoint >= 0 && static_cast<std::size_t>(fit.WorstPoint) < pairs.size() &&
          pairs[static_cast<std::size_t>(fit.WorstPoint)].Used);
    Check(!std::isnan(fit.RelativeDeterminantUncertainty) && fit.RelativeDeterminantUncertainty >= 0);
    const TransformShape shape = DecomposeTransform(t);
    Check(!std::isnan(shape.ScaleX) && !std::isnan(shape.ScaleY) && !std::isnan(shape.RotationRadians));
}

void CheckFit(const DistanceFitResult& fit, const std::vector<DistancePair>& pairs) {
    if (!fit.Ok) {
        Check(!fit.Reason.empty());
        return;
    }
    Check(fit.Transform.Invertible() && fit.Transform.Tx == 0 && fit.Transform.Ty == 0);
    Check(fit.Residuals.size() == pairs.size());
    Check(fit.Parameters == 1 || fit.Parameters == 3);
    Check(std::isfinite(fit.Rms) && fit.Rms >= 0);
    Check(fit.WorstPair >= -1 && fit.WorstPair < static_cast<int>(pairs.size()));
}

struct Rig : SessionFakes {
    FakeSerialPort port;
    RecordingSurface surface;
    Session session{Services(port, surface)};
};

// Loaded by a session: a fit that cannot be used leaves the scale, one that can gives a usable one.
void LoadIntoSession(fuzz::Input& in) {
    Rig rig;
    rig.QuietRun("Format7");
    WriteSections(in, rig.profile);
    rig.session.Load();
    const Calibration& c = rig.session.Cal();
    Check(UsableScale(c.Scale()));
    Check(std::isfinite(c.MetresPerCount()) && c.MetresPerCount() > 0);
    Check(std::isfinite(c.UnitsPerMetre()) && c.UnitsPerMetre() > 0);
}

void SameNumber(double a, double b) { Check(numbers::General(a) == numbers::General(b)); }

// Saved to a file and loaded again, in the other locale: the same points and pairs.
void SaveAndReload(const FitSettings& loaded, bool comma) {
    const std::string path = (fuzz::ScratchDir() / "Kestrava.Ini").string();
    std::filesystem::remove(path);
    fuzz::UseDecimalComma(comma);
    {
        IniProfile file(path);
        FitSettings writer;
        writer.Load(file);
        writer.Save(file, loaded.TabletAccuracy(), loaded.FitPoints(), loaded.FitDistances());
        file.Commit();
    }
    fuzz::UseDecimalComma(!comma);
    FitSettings again;
    again.Load(IniProfile(path));
    fuzz::UseDecimalComma(false);
    SameNumber(loaded.TabletAccuracy(), again.TabletAccuracy());
    Check(again.FitPoints().size() == loaded.FitPoints().size());
    for (std::size_t i = 0; i < loaded.FitPoints().size(); ++i) {
        const ControlPair &a = loaded.FitPoints()[i], &b = again.FitPoints()[i];
        SameNumber(a.Source.X, b.Source.X);
        SameNumber(a.Source.Y, b.Source.Y);
        SameNumber(a.Target.X, b.Target.X);
        SameNumber(a.Target.Y, b.Target.Y);
        Check(a.Used == b.Used);
    }
    Check(again.FitDistances().size() == loaded.FitDistances().size());
    for (std::size_t i = 0; i < loaded.FitDistances().size(); ++i) {
        const DistancePair &a = loaded.FitDistances()[i], &b = again.FitDistances()[i];
        SameNumber(a.First.X, b.First.X);
        SameNumber(a.First.Y, b.First.Y);
        SameNumber(a.Second.X, b.Second.X);
        SameNumber(a.Second.Y, b.Second.Y);
        SameNumber(a.Distance, b.Distance);
        Check(a.Used == b.Used);
    }
}

void CheckPointTable(const ControlPointTable& t) {
    std::vector<ControlPair> given;
    for (const ControlPointRow& r : t.Rows()) Check(Finite(r.Counts));
    if (t.CanAccept()) {
        Check(t.Fit().Ok);
        const int worst = t.WorstRow();
        Check(worst >= 0 && worst < static_cast<int>(t.Rows().size()));
        Check(t.Residual(worst) != nullptr);
        for (const ControlPair& p : t.PairsInMetres()) Check(Finite(p.Source) && Finite(p.Target));
        Check(!std::isnan(t.RmsPaperMm()));
    }
    for (int row = 0; row < static_cast<int>(t.Rows().size()); ++row)
        if (const FitResidual* r = t.Residual(row)) Check(!std::isnan(t.PaperMm(*r)));
    Check(!t.Summary().empty());
    t.Warnings();
}

void CheckDistanceTable(const DistancePairTable& t) {
    if (t.CanAccept()) {
        Check(t.Fit().Ok);
        for (const DistancePair& p : t.PairsInMetres()) Check(Finite(p.First) && Finite(p.Second));
    }
    for (int row = 0; row < static_cast<int>(t.Rows().size()); ++row)
        if (const auto r = t.Residual(row)) Check(!std::isnan(t.PaperMm(*r)));
    Check(!t.Summary().empty());
    t.Warnings();
}

// The dialog's tables at a tablet resolution, unit and accuracy a session can have.
void DriveTables(fuzz::Input& in) {
    static const double countsPerMm[] = {3.937007874015748, 10, 100, 0.5};
    static const double unitsPerMetre[] = {1, 3.280839895013123, 0.001, 1000};
    const double resolution = countsPerMm[in.Pick(4)];
    const double units = unitsPerMetre[in.Pick(4)];
    const double accuracy = in.Flag() ? 0.25 : 0.01 + in.Byte();
    ControlPointTable points(resolution, units, accuracy, "M");
    DistancePairTable distances(resolution, units, accuracy, "M");
    while (in.More()) {
        const std::uint8_t op = in.Byte();
        const int row = static_cast<int>(in.Byte() % 16) - 1;
        switch (op % 8) {
        case 0: {
            const double x = Count(in);
            points.Add(x, Count(in));
            break;
        }
        case 1: {
            const std::string x = NumberText(in);
            points.SetReal(row, x, NumberText(in));
            break;
        }
        case 2: points.SetUsed(row, in.Flag()); break;
        case 3: points.Remove(row); break;
        case 4: {
            const double x = Count(in);
            distances.Press(x, Count(in));
            break;
        }
        case 5: distances.SetDistance(row, NumberText(in)); break;
        case 6: distances.SetUsed(row, in.Flag()); break;
        default: distances.Remove(row); break;
        }
        if (op % 8 < 4) CheckPointTable(points);
        else CheckDistanceTable(distances);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const std::uint8_t flags = in.Byte();
    fuzz::UseDecimalComma(flags & 1);

    // The sections as a file holds them, read, saved and read again.
    fuzz::Input sections = in;
    testing::MemoryProfile profile;
    WriteSections(in, profile);
    FitSettings loaded;
    loaded.Load(profile);
    Check(loaded.TabletAccuracy() > 0 && loaded.TabletAccuracy() < 100);
    Check(loaded.FitPoints().size() <= 1000 && loaded.FitDistances().size() <= 1000);
    SaveAndReload(loaded, flags & 2);

    // Fitted as loaded, either way.
    for (const FitKind kind : {FitKind::Similarity, FitKind::Affine})
        CheckFit(FitPairs(loaded.FitPoints(), kind), loaded.FitPoints());
    CheckFit(FitDistances(loaded.FitDistances()), loaded.FitDistances());

    // The same sections loaded by a session.
    fuzz::UseDecimalComma(flags & 4);
    LoadIntoSession(sections);
    fuzz::UseDecimalComma(false);

    DriveTables(in);
    return 0;
}
