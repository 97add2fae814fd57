/*
 * Turns bursts of tablet bytes or pointer events into single points for the owner on top of a
 * stack. A frame in frames_ holds one request, with its owner's token at the same index in
 * tokens_. Serial input runs through BytesReceived, CompleteSerial and Finish, pointer input
 * through OnPointerEvent, and both end in Deliver, which empties the frame before calling the
 * owner back. state_ carries the run flag, the button and the last marked position between them. A
 * callback may start a request or change owners, so no reference into frames_ may be used after
 * one.
 */
#include "digitiser/DigitiserReader.h"

#include "digitiser/CrossCursor.h"

#include "digitiser/Formats.h"
#include "digitiser/ReportDecoder.h"
#include "digitiser/SerialMessages.h"

#include <exception>
#include <utility>

namespace kestrava {

// The base frame has token 0, which PopOwner refuses, so frames_ is never empty and Top() stays
// valid. The arguments are kept as references and must outlive the reader.
DigitiserReader::DigitiserReader(DigitiserState& state, const std::string& emulation, SerialPort& port,
                                 Surface& surface, DisplayModel& model, Dialogs& dialogs, Clock& clock,
                                 Timers& timers)
    : state_(state), emulation_(emulation), port_(port), surface_(surface), model_(model), dialogs_(dialogs),
      clock_(clock), timers_(timers) {
    frames_.emplace_back();
    tokens_.push_back(0);
}

// The deadline timers capture `this`, so they are cancelled before the reader goes.
DigitiserReader::~DigitiserReader() {
    for (auto& f : frames_) Deactivate(f);
}

// emulation_ refers to the caller's string, so a change of format there counts from the next call.
bool DigitiserReader::IsPointerFormat() const { return emulation_ == "Format7"; }

bool DigitiserReader::HasPendingRequest() const { return frames_.back().K != Request::None; }

// Replaces the owner's earlier request without calling it back. When nothing is running, the
// callback gets an all-zero point before Read returns.
void DigitiserReader::Read(ReadMode mode, PointCallback done) {
    Request& r = Top();
    Deactivate(r);
    r = Request{};
    r.K = Request::Read;
    r.Mode = mode;
    r.OnPoint = std::move(done);
    if (!state_.Running) {
        Deliver({});
        return;
    }
    Issue(mode);
}

void DigitiserReader::WaitForRelease(DoneCallback done) {
    Request& r = Top();
    Deactivate(r);
    r = Request{};
    r.K = Request::Release;
    r.Mode = ReadMode::WaitingForRelease;
    r.OnReleased = std::move(done);
    if (!state_.Running) {
        Deliver({});
        return;
    }
    // With the button already up, no further pointer event need come, so the wait has to be
    // completed here.
    if (PointerAlreadyReleased()) return;
    Issue(ReadMode::WaitingForRelease);
}

bool DigitiserReader::PointerAlreadyReleased() {
    if (!IsPointerFormat() || Top().K != Request::Release) return false;
    // The first poll looks at the button as it is now; later polls follow the pointer events.
    SetLight2(state_.MouseButton > 0);
    if (state_.MouseButton != 0) return false;
    Deliver({});
    return true;
}

// The dropped request's callback is not run.
void DigitiserReader::Cancel() {
    Deactivate(Top());
    Top() = Request{};
}

void DigitiserReader::Issue(ReadMode mode) {
    Request& r = Top();
    r.Mode = mode;
    Activate(r);
}

void DigitiserReader::Activate(Request& r) {
    if (r.K == Request::None) return;
    r.Active = true;
    if (IsPointerFormat()) return; // the next pointer event completes it
    port_.SetWakeThreshold(BurstBytes);
    // Bytes from before the request would give an old position, so the count to BurstBytes starts
    // from an empty buffer.
    port_.ClearInBuffer();
    r.DeadlineAt = clock_.NowSeconds() + NoDataMilliseconds / 1000.0;
    r.Deadline = timers_.StartOneShot(NoDataMilliseconds, [this] { OnDeadline(); });
    // Bytes may already be waiting (a fake or a fast line); a fresh burst is needed, so nothing else.
}

// Kind, mode and callbacks stay in place, which lets PopOwner restart a suspended request. A
// Deadline of 0 means no timer is set.
void DigitiserReader::Deactivate(Request& r) {
    if (r.Deadline != 0) timers_.Cancel(r.Deadline);
    r.Deadline = 0;
    r.Active = false;
}

// The covered request loses its timer but stays in its frame. The token returned is what PopOwner
// needs to uncover it.
int DigitiserReader::PushOwner() {
    Deactivate(Top());
    frames_.emplace_back();
    int token = nextToken_++;
    tokens_.push_back(token);
    return token;
}

// Also drops frames left above the token's own, without calling them back: with tokens 0, 1, 2,
// PopOwner(1) removes 2 and 1 and leaves 0. Token 0 or one already popped changes nothing.
void DigitiserReader::PopOwner(int token) {
    bool found = false;
    for (int t : tokens_) found = found || (t == token && t != 0);
    if (!found) return;
    while (tokens_.back() != token) {
        Deactivate(frames_.back());
        frames_.pop_back();
        tokens_.pop_back();
    }
    Deactivate(frames_.back());
    frames_.pop_back();
    tokens_.pop_back();
    // The outer owner goes on with a fresh read.
    Request& r = Top();
    if (r.K != Request::None && !r.Active) {
        if (!state_.Running) {
            Deliver({});
            return;
        }
        // The inner owner may have taken the pointer's release.
        if (PointerAlreadyReleased()) return;
        Activate(Top());
    }
}

void DigitiserReader::PointerPressed(int buttons, double x, double y) {
    state_.MouseButton = buttons;
    state_.MouseX = x;
    state_.MouseY = y;
    OnPointerEvent();
}

void DigitiserReader::PointerMoved(int buttons, double x, double y) {
    if (!IsPointerFormat()) return;
    state_.MouseButton = buttons;
    state_.MouseX = x;
    state_.MouseY = y;
    OnPointerEvent();
}

void DigitiserReader::PointerReleased() {
    state_.MouseButton = 0;
    OnPointerEvent();
}

void DigitiserReader::OnPointerEvent() {
    if (!IsPointerFormat()) return;
    Request& r = Top();
    if (r.K == Request::None || !r.Active) return;
    if (!state_.Running) {
        Deliver({});
        return;
    }
    if (r.K == Request::Release) {
        SetLight2(state_.MouseButton > 0);
        if (state_.MouseButton == 0) Deliver({});
        return;
    }
    DigitiserPoint p{state_.MouseButton, 0, 0};
    // A read in this mode reports the button alone; X and Y stay 0 and nothing is marked.
    if (r.Mode == ReadMode::WaitingForRelease) {
        SetLight2(p.B > 0);
        Deliver(p);
        return;
    }
    p.X = state_.MouseX;
    p.Y = state_.MouseY;
    // The pointer itself shows the position: no extent check and no cross.
    if (r.Mode != ReadMode::Testing) {
        // Must come before LastCursor is set, since the old value tells MarkPosition which strokes
        // to take off.
        MarkPosition(p.X, p.Y);
        if (state_.StartButton == 0 && p.B > 0) state_.StartButton = p.B;
        state_.LastCursor = {p.X, p.Y};
    }
    SetLight1(colours::Green);
    SetLight2(p.B > 0);
    Deliver(p);
}

void DigitiserReader::BytesReceived() {
    if (IsPointerFormat()) return;
    Request& r = Top();
    if (r.K == Request::None || !r.Active) return;
    // A timer can run late behind other events; past the deadline the read has failed, bytes or not.
    if (clock_.NowSeconds() > r.DeadlineAt) {
        NoData();
        return;
    }
    // The longest report has 8 bytes. In an unbroken stream a burst starting inside one reaches
    // the next sync byte after at most 7, so 15 bytes suffice and 18 hold a whole report.
    if (port_.InBufferCount() < BurstBytes) return;
    CompleteSerial();
}

// The timer belongs to the top request, because PushOwner cancels the one it covers.
void DigitiserReader::OnDeadline() {
    Top().Deadline = 0; // fired: nothing to cancel
    NoData();
}

void DigitiserReader::NoData() {
    Request& r = Top();
    if (r.K == Request::None || !r.Active) return;
    Deactivate(r);
    model_.SetText("TxtStatus", "No Data");
    SetLight1(colours::Red);
    // The zero button also ends a release wait, so a silent line counts as released.
    Deliver({});
}

void DigitiserReader::CompleteSerial() {
    // Comes first so that neither the deadline nor further bytes can complete this request a
    // second time while a message box is open.
    Deactivate(Top());
    // Taken now: a message box below runs the event loop, and the request must not be read after it.
    const ReadMode mode = Top().Mode;
    DigitiserPoint p;
    try {
        std::string burst = port_.Input();
        const FormatInfo* fmt = FindFormat(emulation_);
        if (fmt == nullptr || fmt->ReportLength == 0) {
            // p stays all zero and goes on to Finish, where the extent check turns it away except
            // in Testing mode.
            dialogs_.Message(serial_messages::UnknownFormat());
        } else {
            DecodedReport d = DecodeBurst(fmt->Number, burst, mode == ReadMode::WaitingForRelease);
            if (d.Outcome == DecodeOutcome::NoSync) {
                dialogs_.Message(fmt->NoSyncMessage);
                SetLight1(colours::Red);
                Deliver({});
                return;
            }
            if (d.Outcome == DecodeOutcome::PastEnd) {
                dialogs_.Message(serial_messages::EmulationSuspect());
                // The port is closed and the listener told before the owner gets its empty point.
                ClosePortAfterFailure();
                Deliver({});
                return;
            }
            p = {d.B, d.X, d.Y};
            if (mode == ReadMode::WaitingForRelease) {
                SetLight2(p.B > 0);
                Deliver({p.B, 0, 0});
                return;
            }
        }
    } catch (const SerialError& e) {
        // A port failure stops this read; the program and its measurements go on.
        dialogs_.Message(serial_messages::ForFailure(e.Number, std::to_string(port_.CommPort()), e.what()), "Kestrava",
                         MessageButtons::Ok,
                         serial_messages::IsPortFailure(e.Number) ? MessageIcon::None : MessageIcon::Critical,
                         serial_messages::FailureDetails(e.Number, e.what()));
        ClosePortAfterFailure();
        Deliver({});
        return;
    } catch (const std::exception& e) {
        dialogs_.Message(serial_messages::Generic(0, e.what()), "Kestrava", MessageButtons::Ok,
                         MessageIcon::Critical);
        Deliver({});
        return;
    }
    Finish(mode, p);
}

void DigitiserReader::Finish(ReadMode mode, DigitiserPoint p) {
    if (mode != ReadMode::Testing) {
        double r = state_.Resolution;
        // With the default state the limits are 457 * 100 / 25.4 = 1799.2 counts across and 1196.9
        // up, so X = 1800 is outside. Such a point keeps its coordinates but loses its button, and
        // marks and lights stay as they were.
        if (p.X < 1 || p.Y < 1 || p.X > r * state_.TabletWidth || p.Y > r * state_.TabletHeight) {
            p.B = 0;
            Deliver(p);
            return;
        }
        // The filter may change p in place, so it runs before marking: the cross, LastCursor and
        // the owner then all get the moved point. The extent is not checked again.
        if (mode == ReadMode::Normal && p.B > 0 && pressFilter_) pressFilter_(p);
        MarkPosition(p.X, p.Y);
        if (state_.StartButton == 0 && p.B > 0) state_.StartButton = p.B;
        state_.LastCursor = {p.X, p.Y};
    }
    SetLight1(colours::Green);
    SetLight2(p.B > 0);
    Deliver(p);
}

// Strokes are exclusive-or, so drawing at the last position again removes the old mark before the
// new one appears. An X of 999 means there is none to remove. While measuring, the line from
// PreviousPoint follows the position in the same way, in the pointer format too.
void DigitiserReader::MarkPosition(double x, double y) {
    const double c = state_.CrossSize;
    const TabletPoint last = state_.LastCursor;
    state_.CrossShown = !IsPointerFormat();
    if (state_.CrossShown) {
        if (last.X != 999) DrawCross(surface_, last, c);
        DrawCross(surface_, {x, y}, c);
    }
    if (state_.MeasureStatus == "Measuring") {
        const TabletPoint prev = state_.PreviousPoint;
        if (last.X != 999) surface_.Line(prev.X, prev.Y, last.X, last.Y, colours::Cyan);
        surface_.Line(prev.X, prev.Y, x, y, colours::Cyan);
    }
}

void DigitiserReader::Deliver(DigitiserPoint p) {
    Request& r = Top();
    Deactivate(r);
    // The request is moved out and its frame emptied first, so that a callback can call Read again
    // without its new request being overwritten.
    Request done = std::move(r);
    r = Request{};
    if (done.K == Request::Read && done.OnPoint) {
        done.OnPoint(p);
    } else if (done.K == Request::Release) {
        // A button code of 4 puts the request back and waits for another burst; 0, or a run that
        // has stopped, ends the wait.
        if (!state_.Running || p.B == 0) {
            if (done.OnReleased) done.OnReleased();
        } else {
            // Still held: poll again with a fresh burst.
            Top() = std::move(done);
            Top().Active = false;
            Issue(ReadMode::WaitingForRelease);
        }
    }
}

void DigitiserReader::SetLight1(Rgb c) { model_.SetColour("Light1", c); }

void DigitiserReader::SetLight2(bool held) { model_.SetColour("Light2", held ? colours::Yellow : colours::LightGrey); }

// The listener is told even if the port was already closed.
void DigitiserReader::ClosePortAfterFailure() {
    if (!IsPointerFormat() && port_.PortOpen()) port_.SetPortOpen(false);
    PortFailed();
}

} // namespace kestrava
