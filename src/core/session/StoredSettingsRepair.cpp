/*
 * Checks a settings record's scale, resolution, tablet size, depth and rate, and overwrites each
 * unusable value in place. Each check stands alone, so one call can replace several values, and
 * each replacement adds its own sentence to a shared note.
 */
#include "core/session/StoredSettingsRepair.h"

#include "calibration/Calibration.h"
#include "calibration/FactorLimits.h"
#include "calibration/ScaleLimits.h"
#include "digitiser/TabletLimits.h"
#include "platform/Numbers.h"

namespace kestrava {

namespace {

void Add(std::string& note, const std::string& text) {
    // The space goes in only between sentences, so a note with nothing added stays empty, which
    // callers read as nothing replaced.
    note += (note.empty() ? "" : " ") + text;
}

void RepairSize(std::string& note, double& size, double fallback, const char* name) {
    if (UsableTabletSize(size)) return;
    // The note is built before the assignment because it quotes the rejected value.
    Add(note, std::string("Stored tablet ") + name + " " + numbers::General(size) + " mm replaced by " +
                  numbers::General(fallback) + " mm.");
    size = fallback;
}

void RepairFactor(std::string& note, double& value, double fallback, const char* name) {
    if (UsableFactor(value)) return;
    Add(note, std::string("Stored ") + name + " " + numbers::General(value) + " replaced by " +
                  numbers::General(fallback) + ".");
    value = fallback;
}

} // namespace

std::string RepairStoredSettings(SettingsRecord& settings) {
    const SettingsRecord defaults;
    std::string note;
    if (!UsableScale(settings.Scale)) {
        Add(note, "Stored scale 1:" + numbers::General(settings.Scale) + " replaced by 1:" +
                      numbers::General(DefaultScale) + ".");
        settings.Scale = DefaultScale;
    }
    // Number and unit are judged together as one resolution per millimetre, so both are replaced
    // together; the default number under the old unit would mean another resolution.
    if (!UsableResolution(Calibration::ResolutionPerMm(settings.Resolution, settings.LpiOrLpmm))) {
        Add(note, "Stored resolution \"" + settings.Resolution + "\" replaced by " + defaults.Resolution +
                      " lines per inch.");
        settings.Resolution = defaults.Resolution;
        settings.LpiOrLpmm = defaults.LpiOrLpmm;
    }
    RepairSize(note, settings.TabletWidth, defaults.TabletWidth, "width");
    RepairSize(note, settings.TabletHeight, defaults.TabletHeight, "height");
    RepairFactor(note, settings.Depth, defaults.Depth, "depth");
    RepairFactor(note, settings.Rate, defaults.Rate, "rate");
    return note;
}

} // namespace kestrava
