#pragma once
#include "digitiser/DigitiserState.h"
#include "platform/Clock.h"
#include "platform/DisplayModel.h"
#include "platform/Dialogs.h"
#include "platform/SerialPort.h"
#include "platform/Surface.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kestrava {

enum class ReadMode { Normal, WaitingForRelease, Testing };

struct DigitiserPoint {
    int B = 0;
    double X = 0;
    double Y = 0;
};

// GetXY as an event-driven read: a request waits for a fresh burst of 18 bytes (Formats 1 to 6) or for
// the next pointer event (Format 7) and then hands one point to its owner. Nothing polls.
//
// Owners nest: a command that takes points of its own (a two-point capture, the tablet test, a label's
// click) pushes a frame; the outer owner's pending read is suspended and resumes with a fresh read when
// the inner frame is popped, so the inner owner's points never reach the outer one.
class DigitiserReader {
public:
    using PointCallback = std::function<void(DigitiserPoint)>;
    using DoneCallback = std::function<void()>;

    DigitiserReader(DigitiserState& state, const std::string& emulation, SerialPort& port, Surface& surface,
                    DisplayModel& model, Dialogs& dialogs, Clock& clock, Timers& timers);
    ~DigitiserReader();

    // One GetXY. The callback may run before Read returns (Running false, pointer modes).
    void Read(ReadMode mode, PointCallback done);
    // Repeats GetXY in "WaitingForRelease" mode until no button is held.
    void WaitForRelease(DoneCallback done);
    // Forgets the current owner's pending request.
    void Cancel();
    bool HasPendingRequest() const;

    int PushOwner();
    void PopOwner(int token);

    // Pointer events over the plan view, in tablet counts.
    void PointerPressed(int buttons, double x, double y);
    void PointerMoved(int buttons, double x, double y);
    void PointerReleased();

    // The serial link forwards byte arrival here.
    void BytesReceived();
    // A failure has closed the port (a read, an open or the device itself): `listener` hears of it.
    void SetPortFailureListener(DoneCallback listener) { portFailed_ = std::move(listener); }
    void PortFailed() {
        if (portFailed_) portFailed_();
    }
    // A tablet's press (a button held, read in the normal mode) may be moved before it is marked and
    // handed over: snapping it to the drawing.
    void SetTabletPressFilter(std::function<void(DigitiserPoint& press)> filter) { pressFilter_ = std::move(filter); }
    static constexpr int BurstBytes = 18;
    static constexpr int NoDataMilliseconds = 5000;

private:
    struct Request {
        enum Kind { None, Read, Release } K = None;
        ReadMode Mode = ReadMode::Normal;
        PointCallback OnPoint;
        DoneCallback OnReleased;
        bool Active = false; // waiting on the line or the pointer
        Timers::TimerId Deadline = 0;
        double DeadlineAt = 0; // clock seconds after which the wait has failed
    };

    Request& Top() { return frames_.back(); }
    void Activate(Request& r);
    void Deactivate(Request& r);
    void Issue(ReadMode mode); // starts the wait of the top request
    void OnDeadline();
    void NoData(); // the burst did not come in time
    void OnPointerEvent();
    void CompleteSerial();
    void Finish(ReadMode mode, DigitiserPoint p); // extent check, marking, lights and the hand-over
    bool PointerAlreadyReleased(); // Format 7 release wait: completes it when no button is held now
    void Deliver(DigitiserPoint p);
    void MarkPosition(double x, double y);
    void SetLight1(Rgb c);
    void SetLight2(bool held);
    void ClosePortAfterFailure();
    bool IsPointerFormat() const;

    DigitiserState& state_;
    const std::string& emulation_;
    SerialPort& port_;
    Surface& surface_;
    DisplayModel& model_;
    Dialogs& dialogs_;
    Clock& clock_;
    Timers& timers_;
    std::vector<Request> frames_;
    int nextToken_ = 1;
    std::vector<int> tokens_;
    DoneCallback portFailed_;
    std::function<void(DigitiserPoint& press)> pressFilter_;
};

} // namespace kestrava
