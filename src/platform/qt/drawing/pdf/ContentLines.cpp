/*
 * Reads a page's content stream token by token and drives a PathLines with the path operators
 * found. Walk collects operands and hands each operator to Run; a Do goes on to DrawForm, which
 * calls Walk again on the form's content, one level deeper. One Walker serves the whole recursion,
 * so the byte budget, the stop flag and the error counts cover the page and its forms together.
 * ReadContentLines sets this up and, when reading is over or has thrown, has WriteNotes turn the
 * counts into notes.
 */
#include "platform/qt/drawing/pdf/ContentLines.h"
#include "platform/qt/drawing/pdf/PathLines.h"
#include "platform/qt/drawing/pdf/QpdfValues.h"

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <exception>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace kestrava {

namespace {

// The operators that build, place and paint paths, and those that draw a form; every other is passed
// over (text, images and shading draw no lines a user snaps to).
enum class Op { None, Concat, Save, Restore, Move, Line, Curve, CurveV, CurveY, Close, Rect, Paint, EndPath, Draw };

// The defaults describe an operator that is passed over. OpOf fills the fields by position, so
// their order matters: {Op::Paint, 0, true, false, true} strokes, does not fill, and closes first.
struct OpInfo {
    Op Kind = Op::None;
    int Numbers = 0;        // operands it takes
    bool Stroke = false, Fill = false, CloseFirst = false;
};

// An unknown word gives Op::None, which Run ignores without counting an error. The starred paint
// operators differ from the plain ones only in the fill rule, which is not passed on, so both get
// the same flags.
OpInfo OpOf(const std::string& w) {
    switch (w.size()) {
    case 1:
        switch (w[0]) {
        case 'q': return {Op::Save};
        case 'Q': return {Op::Restore};
        case 'm': return {Op::Move, 2};
        case 'l': return {Op::Line, 2};
        case 'c': return {Op::Curve, 6};
        case 'v': return {Op::CurveV, 4};
        case 'y': return {Op::CurveY, 4};
        case 'h': return {Op::Close};
        case 'S': return {Op::Paint, 0, true};
        case 's': return {Op::Paint, 0, true, false, true};
        case 'f':
        case 'F': return {Op::Paint, 0, false, true};
        case 'B': return {Op::Paint, 0, true, true};
        case 'b': return {Op::Paint, 0, true, true, true};
        case 'n': return {Op::EndPath};
        default: return {};
        }
    case 2:
        if (w == "cm") return {Op::Concat, 6};
        if (w == "re") return {Op::Rect, 4};
        if (w == "f*") return {Op::Paint, 0, false, true};
        if (w == "B*") return {Op::Paint, 0, true, true};
        if (w == "b*") return {Op::Paint, 0, true, true, true};
        if (w == "Do") return {Op::Draw};
        return {};
    default: return {};
    }
}

// Keeps references to the lines and the limits and a pointer to the cancel flag, so all of them
// have to outlive it. Its counts are never reset: one Walker reads one page.
class Walker {
public:
    Walker(PathLines& lines, const ContentLimits& limits, const std::atomic<bool>* cancel)
        : lines_(lines), limits_(limits), cancel_(cancel) {}

    void Walk(const std::string& data, QPDFObjectHandle resources, int depth);
    void WriteNotes(std::vector<std::string>& notes) const;

private:
    // The last operands before an operator: no operator takes more than six.
    static constexpr int Kept = 6;
    struct Operand {
        bool IsNumber = false;
        double Value = 0;
        bool IsName = false; // then lastName_ holds it
    };
    // Tested before each token at every depth, so once it is true the nested walks unwind one
    // after the other.
    bool Stopped() const { return stopped_ || lines_.Full(); }
    void Push(const Operand& operand);
    bool Numbers(int count, double* out);
    void Run(const OpInfo& op, QPDFObjectHandle resources, int depth);
    void DrawForm(const std::string& name, QPDFObjectHandle resources, int depth);
    const std::string* FormData(QPDFObjectHandle form);

    PathLines& lines_;
    const ContentLimits& limits_;
    const std::atomic<bool>* cancel_;
    Operand operands_[Kept];
    int operandCount_ = 0;  // operands since the last operator (all of them, not only those kept)
    std::string lastName_;  // the last name operand, for Do
    std::size_t bytesRead_ = 0;
    bool stopped_ = false;
    bool overBudget_ = false;
    std::set<QPDFObjGen> drawing_; // the forms being drawn, from the page down
    // Decoded content by form, so that a form drawn many times is decoded once.
    std::map<QPDFObjGen, std::shared_ptr<const std::string>> formData_;
    std::size_t contentErrors_ = 0, selfDrawing_ = 0, tooDeep_ = 0, unreadableForms_ = 0;
    std::string firstUnreadable_;
};

// Shifts the operands down so that the newest is in the last slot: after "10 20" the values are in
// slots 4 and 5, where Numbers(2) reads them. Older ones fall off the front, but operandCount_
// still counts them.
void Walker::Push(const Operand& operand) {
    for (int i = 0; i + 1 < Kept; ++i) operands_[i] = operands_[i + 1];
    operands_[Kept - 1] = operand;
    ++operandCount_;
}

// The last `count` operands, when that many came and all are numbers.
bool Walker::Numbers(int count, double* out) {
    // Too few operands fail, while extra ones in front are ignored: "1 2 3 m" moves to 2, 3. Slots
    // may still hold values from before the last operator, and this count keeps them from being
    // used.
    if (operandCount_ < count) return false;
    for (int i = 0; i < count; ++i) {
        const Operand& operand = operands_[Kept - count + i];
        if (!operand.IsNumber) return false;
        out[i] = operand.Value;
    }
    return true;
}

void Walker::Walk(const std::string& data, QPDFObjectHandle resources, int depth) {
    // What is left of the budget is read, and no more.
    const std::size_t left = bytesRead_ < limits_.MostContentBytes ? limits_.MostContentBytes - bytesRead_ : 0;
    std::size_t size = data.size();
    // With a limit of 1000 and 900 already read, a form of 300 bytes is cut to 100. The cut part
    // is still read for its lines; the walk stops when it reaches the end of it.
    if (size >= left) {
        size = left;
        overBudget_ = true;
    }
    // Charged for the whole stream before its first token, so forms drawn from it get only what
    // remains. The extra 1 makes even an empty stream cost something.
    bytesRead_ += size + 1;
    // qpdf reads the bytes where they are.
    Buffer buffer(reinterpret_cast<unsigned char*>(const_cast<char*>(data.data())), size);
    // The false leaves ownership with the local buffer, which is declared first and so outlives
    // the input source.
    auto input = std::make_shared<BufferInputSource>("content", &buffer, false);
    QPDFTokenizer tokenizer;
    // Makes the end of the data arrive as tt_eof, which ends the loop, rather than as an error.
    tokenizer.allowEOF();
    operandCount_ = 0;
    unsigned tokens = 0;
    while (!Stopped()) {
        // The mask is true at every 4096th token of this stream, which keeps the atomic read out
        // of most rounds. Relaxed order is enough, as no other data depends on the flag.
        if ((++tokens & 0xfff) == 0 && cancel_ && cancel_->load(std::memory_order_relaxed)) {
            stopped_ = true;
            break;
        }
        // The last argument lets a malformed token come back as tt_bad, to be counted, where it
        // would otherwise throw and end the page.
        const QPDFTokenizer::Token token = tokenizer.readToken(input, "content", true);
        switch (token.getType()) {
        case QPDFTokenizer::tt_eof:
            if (overBudget_) stopped_ = true;
            return;
        case QPDFTokenizer::tt_integer:
        case QPDFTokenizer::tt_real: {
            Operand operand{true, 0};
            // A number that cannot be read still takes its place as a non-number, so the operator
            // that needs it fails in Numbers instead of picking up an earlier operand.
            operand.IsNumber = PdfNumberText(token.getValue(), operand.Value);
            if (!operand.IsNumber) ++contentErrors_;
            Push(operand);
            break;
        }
        case QPDFTokenizer::tt_name:
            lastName_ = token.getValue();
            Push({false, 0, true});
            break;
        case QPDFTokenizer::tt_word:
            // The image's raw bytes could look like operators. The tokenizer has to be told before
            // the next read, as it cannot recognise them by itself.
            if (token.getValue() == "ID") {
                // An inline image's bytes follow: passed over whole.
                tokenizer.expectInlineImage(input);
                if (tokenizer.readToken(input, "content", true).getType() != QPDFTokenizer::tt_inline_image)
                    ++contentErrors_;
            } else {
                Run(OpOf(token.getValue()), resources, depth);
            }
            // Any word ends its operands, known or not, so those of a passed-over operator do not
            // reach the next one.
            operandCount_ = 0;
            break;
        case QPDFTokenizer::tt_bad: ++contentErrors_; break;
        default: Push({}); break; // strings, arrays, dictionaries, booleans: no path takes them
        }
    }
}

void Walker::Run(const OpInfo& op, QPDFObjectHandle resources, int depth) {
    // Left unset for operators that take no numbers. A case below may read only as many values as
    // OpOf declares for its operator, and that count may not exceed six.
    double v[6];
    if (op.Numbers > 0 && !Numbers(op.Numbers, v)) {
        ++contentErrors_;
        return;
    }
    switch (op.Kind) {
    case Op::None: break;
    case Op::Concat:
        if (!lines_.Concat({v[0], v[1], v[2], v[3], v[4], v[5]})) ++contentErrors_;
        break;
    case Op::Save: lines_.Save(); break;
    case Op::Restore: lines_.Restore(); break;
    case Op::Move: lines_.MoveTo(v[0], v[1]); break;
    case Op::Line: lines_.LineTo(v[0], v[1]); break;
    case Op::Curve: lines_.CurveTo(v[0], v[1], v[2], v[3], v[4], v[5]); break;
    case Op::CurveV: lines_.CurveFromCurrent(v[0], v[1], v[2], v[3]); break;
    case Op::CurveY: lines_.CurveToEnd(v[0], v[1], v[2], v[3]); break;
    case Op::Close: lines_.ClosePath(); break;
    case Op::Rect: lines_.Rectangle(v[0], v[1], v[2], v[3]); break;
    case Op::Paint:
        // The close comes before the paint, so that the closing line is part of what is painted:
        // "s" does the same as "h" then "S".
        if (op.CloseFirst) lines_.ClosePath();
        lines_.Paint(op.Stroke, op.Fill);
        break;
    case Op::EndPath: lines_.Discard(); break;
    case Op::Draw:
        // The name has to be the very last operand, because lastName_ may still hold one from an
        // earlier operator.
        if (operandCount_ < 1 || !operands_[Kept - 1].IsName) {
            ++contentErrors_;
            break;
        }
        DrawForm(lastName_, resources, depth);
        break;
    }
}

// The pointer stays valid while nested forms add entries, since a map does not move its elements.
// If decoding throws, an empty entry is left behind, which DrawForm erases.
const std::string* Walker::FormData(QPDFObjectHandle form) {
    auto& data = formData_[form.getObjGen()];
    if (!data) {
        std::shared_ptr<Buffer> bytes = form.getStreamData(qpdf_dl_generalized);
        data = std::make_shared<const std::string>(reinterpret_cast<const char*>(bytes->getBuffer()), bytes->getSize());
    }
    return data.get();
}

void Walker::DrawForm(const std::string& name, QPDFObjectHandle resources, int depth) {
    QPDFObjectHandle xobjects = resources.isDictionary() ? resources.getKey("/XObject") : QPDFObjectHandle();
    QPDFObjectHandle form = xobjects.isDictionary() ? xobjects.getKey(name) : QPDFObjectHandle();
    // An image, or a name the page does not hold, draws no lines.
    if (!form.isStream() || !form.getDict().getKey("/Subtype").isNameAndEquals("/Form")) return;
    // The page is at depth 0 and a form on it is walked at depth 1. With the default limit of 32,
    // forms nested 32 deep are read and the next one is counted here and skipped.
    if (depth >= limits_.MostFormDepth) {
        ++tooDeep_;
        return;
    }
    const QPDFObjGen id = form.getObjGen();
    // Holds only the forms now open, so drawing the same form twice in a row is allowed, while one
    // that reaches itself, directly or through others, is skipped.
    if (drawing_.count(id) != 0) {
        ++selfDrawing_;
        return;
    }
    const std::string* data = nullptr;
    try {
        data = FormData(form);
    } catch (const std::exception& e) {
        formData_.erase(id);
        // Counts each attempt to draw, since the form is decoded anew next time, but keeps only
        // the first message for the note.
        if (unreadableForms_++ == 0) firstUnreadable_ = e.what();
        return;
    }
    PdfMatrix matrix;
    QPDFObjectHandle m = form.getDict().getKey("/Matrix");
    // Without an array of six items the default matrix is used and no error is counted; six items
    // with a non-number among them use it too, but count as one.
    if (m.isArray() && m.getArrayNItems() == 6) {
        double v[6];
        bool ok = true;
        for (int i = 0; i < 6 && ok; ++i) ok = PdfNumber(m.getArrayItem(i), v[i]);
        if (ok) matrix = {v[0], v[1], v[2], v[3], v[4], v[5]};
        else ++contentErrors_;
    }
    // A form without resources of its own uses those of what draws it.
    QPDFObjectHandle own = form.getDict().getKey("/Resources");
    // Charged on each drawing, even when the content is already decoded. With the defaults an
    // empty form costs 512 + 1 bytes, so the 256 MB budget ends after about half a million of
    // them.
    bytesRead_ += limits_.FormDrawBytes;
    drawing_.insert(id);
    // The level is kept for RestoreTo, because a form may leave several saves open and a single
    // Restore would undo only one.
    const std::size_t level = lines_.Save();
    // A path is not carried into a form, nor out of one.
    lines_.Discard();
    // The matrix is applied after the save and before the walk, so it places the form's lines and
    // is undone with the rest of the form's state.
    if (lines_.Concat(matrix)) Walk(*data, own.isDictionary() ? own : resources, depth + 1);
    else ++contentErrors_;
    lines_.Discard();
    lines_.RestoreTo(level);
    drawing_.erase(id);
    operandCount_ = 0;
}

void Walker::WriteNotes(std::vector<std::string>& notes) const {
    // Gives the words alone for one and the number for others: "an error" for 1, "3 errors" for 3.
    const auto count = [](std::size_t n, const char* one, const char* many) {
        return n == 1 ? std::string(one) : std::to_string(n) + " " + many;
    };
    // A path operator without a current point is an error of the content as well.
    const std::size_t errors = contentErrors_ + lines_.WithoutStart();
    if (errors > 0)
        notes.push_back("The page's drawing has " + count(errors, "an error", "errors") +
                        " in its content: what could not be read is left out of its lines.");
    if (selfDrawing_ > 0) notes.push_back("A form on the page draws itself: it is drawn once.");
    if (tooDeep_ > 0)
        notes.push_back("Forms on the page are drawn more than " + std::to_string(limits_.MostFormDepth) +
                        " deep: the deeper ones are left out of its lines.");
    if (unreadableForms_ > 0)
        notes.push_back(count(unreadableForms_, "A form", "forms") + std::string(" on the page cannot be read (") +
                        firstUnreadable_ + "): left out of its lines.");
    if (lines_.NotFinite() > 0)
        notes.push_back("The page draws " + count(lines_.NotFinite(), "a line", "lines") +
                        " with numbers too large to place: left out.");
    if (lines_.NotPlaced() > 0)
        notes.push_back("The page saves its drawing state more than " + std::to_string(PathLines::MostSaves) +
                        " deep: " + count(lines_.NotPlaced(), "a line", "lines") + " drawn there cannot be placed and are left out.");
    if (lines_.Full())
        notes.push_back("The page draws more than " + std::to_string(MostDrawnSegments) +
                        " lines: those past them are left out.");
    // The shift turns bytes back into megabytes: the default limit, 256 << 20, is shown as 256.
    if (overBudget_)
        notes.push_back("The page's content, with the forms it draws, is more than " +
                        std::to_string(limits_.MostContentBytes >> 20) + " MB to read: the rest of its lines is left out.");
}

} // namespace

DrawnLines ReadContentLines(const std::string& content, QPDFObjectHandle resources, const PdfPageFrame& frame,
                            const std::atomic<bool>* cancel, const ContentLimits& limits) {
    DrawnLines out;
    const PageSheetTransform sheet = PageSheetTransformOf(frame);
    // Without a usable page-to-sheet transform no line could be placed, so nothing is read and the
    // note is the whole result.
    if (!sheet.Usable) {
        out.Notes.push_back("The page's boxes cannot be used: its lines are left out.");
        return out;
    }
    // The page-to-sheet transform goes in first, so the content's own matrices build on it.
    PathLines lines({sheet.A, sheet.B, sheet.C, sheet.D, sheet.E, sheet.F}, sheet.WidthMm, sheet.HeightMm, out);
    Walker walker(lines, limits, cancel);
    // An exception ends the reading but not the result: the lines found so far are kept, and the
    // counts up to then are still written as notes below. A cancelled reading gets no note of its
    // own, so the caller has to look at its flag to know that the lines are incomplete.
    try {
        walker.Walk(content, resources, 0);
    } catch (const std::exception& e) {
        out.Notes.push_back(std::string("The page's drawing cannot be read to its end (") + e.what() +
                            "): its lines are those read before.");
    }
    walker.WriteNotes(out.Notes);
    return out;
}

} // namespace kestrava
