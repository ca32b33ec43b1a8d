#include "terminal/Renderer.h"

#include "terminal/TerminfoParameters.h"

#include <algorithm>
#include <map>
#include <vector>

namespace cnf {
namespace {

constexpr int kLastRow = kRows - 1;
constexpr int kLastColumn = kColumns - 1;
// Cursor moves repeating a one-step capability, or writing cells again, are
// only worth trying over a short way.
constexpr int kMaxSteps = 8;

// A blank that is not reversed shows only its background: its foreground and
// boldness are whatever is cheapest.
bool ForegroundFree(const Glyph& glyph, const Pen& pen) { return glyph.Blank() && !pen.reverse; }

bool Looks(const Glyph& glyph, const Pen& have, const Pen& want) {
  if (ForegroundFree(glyph, want)) {
    return have.background == want.background && !have.reverse && have.blink == want.blink;
  }
  return have == want;
}

// Characters that look the same in the normal and the line-drawing character set.
bool EitherCharacterSet(const Glyph& glyph) {
  return !glyph.lineDrawing && glyph.size == 1 && glyph.bytes[0] >= 0x20 && glyph.bytes[0] < 0x5f;
}

// "ESC [ params m" at the end of part: the text before it and the parameters
// ("0" for none); nullopt when the part does not end in such a sequence.
std::optional<std::pair<std::string, std::string>> SplitSgr(const std::string& part) {
  const std::size_t at = part.rfind("\x1b[");
  if (at == std::string::npos || !part.ends_with('m')) return std::nullopt;
  std::string parameters = part.substr(at + 2, part.size() - at - 3);
  if (parameters.find_first_not_of("0123456789;") != std::string::npos) return std::nullopt;
  return std::pair(part.substr(0, at), parameters.empty() ? "0" : parameters);
}

// The parts as one sequence where they are all ANSI attribute sequences (only
// the first may have something before its own).
std::string Combine(const std::vector<std::string>& parts) {
  std::string prefix;
  std::string parameters;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const auto split = SplitSgr(parts[i]);
    if (!split || (i > 0 && !split->first.empty())) {
      std::string joined;
      for (const std::string& part : parts) joined += part;
      return joined;
    }
    if (i == 0) prefix = split->first;
    parameters += (i == 0 ? "" : ";") + split->second;
  }
  if (parts.size() < 2) return parts.empty() ? std::string() : parts[0];
  return prefix + "\x1b[" + parameters + "m";
}

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

}  // namespace

Renderer::Renderer(TerminalCapabilities caps, TerminalProfile profile)
    : caps_(std::move(caps)), profile_(std::move(profile)) {}

void Renderer::SetTerminalSize(int rows, int columns) {
  exactSize_ = rows == kRows && columns == kColumns;
  rows_ = std::max(rows, 1);
}

void Renderer::Invalidate() {
  contentsKnown_ = false;
  penKnown_ = false;
  lineDrawingKnown_ = false;
  cursorKnown_ = false;
  wrapPending_ = false;
  visible_ = -1;
  shape_ = -1;
}

std::string Renderer::Start() const { return caps_.smcup + caps_.enacs; }

std::string Renderer::Finish() const {
  // The screen cleared before the normal screen comes back: a terminal without
  // an alternate screen (GNU screen as it comes, a vt220) is left clean for what
  // follows (QX, the shell); with one, the clearing is not seen. Without a way
  // to clear, the cursor goes to the bottom left, below the screen's text.
  const std::string clean = caps_.clear.empty() ? Expand(caps_.cup, {rows_ - 1, 0}) : caps_.clear;
  return caps_.sgr0 + (caps_.sgr0.find(caps_.rmacs) == std::string::npos ? caps_.rmacs : "") +
         clean + profile_.Cursor().reset + caps_.cnorm + caps_.rmcup;
}

std::string Renderer::Bell() const { return caps_.bel.empty() ? "\a" : caps_.bel; }

bool Renderer::Settled(int row, int column) const {
  const Shown& have = shown_[Index(row, column)];
  const Shown& want = want_[Index(row, column)];
  return have.glyph == want.glyph && Looks(want.glyph, have.pen, want.pen);
}

// Whether writing want's glyph with this pen and character set shows want.
bool Renderer::Fits(const Shown& want, const Pen& pen, bool lineDrawing) const {
  return Looks(want.glyph, pen, want.pen) &&
         (EitherCharacterSet(want.glyph) || want.glyph.lineDrawing == lineDrawing);
}

// The pen to write a cell with: its own, or for a blank whose foreground is
// free, the foreground of the next cell to be written on the row.
Pen Renderer::PenFor(int row, int column) const {
  const Shown& want = want_[Index(row, column)];
  if (!ForegroundFree(want.glyph, want.pen)) return want.pen;
  Pen pen = want.pen;
  pen.foreground = penKnown_ ? pen_.foreground : -1;
  pen.bold = penKnown_ && pen_.bold;
  for (int next = column + 1; next < kColumns; ++next) {
    const Shown& later = want_[Index(row, next)];
    if (Settled(row, next) || ForegroundFree(later.glyph, later.pen)) continue;
    if (later.pen.background == pen.background && later.pen.reverse == pen.reverse &&
        later.pen.blink == pen.blink) {
      pen.foreground = later.pen.foreground;
      pen.bold = later.pen.bold;
    }
    break;
  }
  return pen;
}

void Renderer::SetPen(Pen target, bool foregroundFree) {
  if (penKnown_ &&
      (pen_ == target || (foregroundFree && pen_.background == target.background &&
                          pen_.reverse == target.reverse && pen_.blink == target.blink))) {
    return;
  }
  const bool reset = !penKnown_ || (pen_.bold && !target.bold) ||
                     (pen_.reverse && !target.reverse) || (pen_.blink && !target.blink) ||
                     (target.foreground < 0 && pen_.foreground >= 0) ||
                     (target.background < 0 && pen_.background >= 0);
  std::vector<std::string> parts;
  Pen base = pen_;
  if (reset) {
    base = Pen{};
    // sgr0 often ends line drawing too; while the character set in force is
    // known, that part is left out and the set stays as it is.
    const std::size_t at = caps_.rmacs.empty() ? std::string::npos : caps_.sgr0.find(caps_.rmacs);
    if (at == std::string::npos) {
      parts.push_back(caps_.sgr0);
    } else if (lineDrawingKnown_) {
      parts.push_back(caps_.sgr0.substr(0, at) + caps_.sgr0.substr(at + caps_.rmacs.size()));
    } else {
      parts.push_back(caps_.sgr0);
      lineDrawing_ = false;
      lineDrawingKnown_ = true;
    }
  }
  if (target.bold && !base.bold) parts.push_back(caps_.bold);
  if (target.reverse && !base.reverse) parts.push_back(caps_.rev);
  if (target.blink && !base.blink) parts.push_back(caps_.blink);
  if (target.foreground >= 0 && target.foreground != base.foreground) {
    parts.push_back(Expand(caps_.setaf, {target.foreground}));
  }
  if (target.background >= 0 && target.background != base.background) {
    parts.push_back(Expand(caps_.setab, {target.background}));
  }
  out_ += Combine(parts);
  pen_ = target;
  penKnown_ = true;
}

void Renderer::SetLineDrawing(const Glyph& glyph) {
  if (EitherCharacterSet(glyph) && lineDrawingKnown_) return;
  const bool on = glyph.lineDrawing;
  if (lineDrawingKnown_ && lineDrawing_ == on) return;
  out_ += on ? caps_.smacs : caps_.rmacs;
  lineDrawing_ = on;
  lineDrawingKnown_ = true;
}

namespace {

// The shortest of what is offered, kept as it comes.
class Shortest {
 public:
  void Consider(std::string text) {
    if (!best_ || text.size() < best_->size()) best_ = std::move(text);
  }
  // Moving along one axis from one position to another: to the absolute
  // position, by a counted move, or by the one-cell move repeated.
  void ConsiderMoves(const std::string& absolute, const std::string& many, const std::string& one,
                     int from, int to) {
    const int steps = std::abs(to - from);
    if (!absolute.empty()) Consider(Expand(absolute, {to}));
    if (!many.empty()) Consider(Expand(many, {steps}));
    if (!one.empty() && steps <= kMaxSteps) Consider(Repeat(one, steps));
  }
  const std::optional<std::string>& best() const { return best_; }

 private:
  std::optional<std::string> best_;
};

}  // namespace

std::optional<std::string> Renderer::Vertical(int from, int to) const {
  if (from == to) return std::string();
  Shortest shortest;
  shortest.ConsiderMoves(caps_.vpa, to < from ? caps_.cuu : caps_.cud,
                         to < from ? caps_.cuu1 : caps_.cud1, from, to);
  return shortest.best();
}

std::optional<std::string> Renderer::Horizontal(int row, int from, int to,
                                                bool writeThrough) const {
  if (from == to) return std::string();
  Shortest shortest;
  shortest.ConsiderMoves(caps_.hpa, to < from ? caps_.cub : caps_.cuf,
                         to < from ? caps_.cub1 : caps_.cuf1, from, to);
  const int steps = to - from;
  if (writeThrough && to > from && steps <= kMaxSteps && penKnown_ && lineDrawingKnown_) {
    std::string cells;
    for (int column = from; column < to; ++column) {
      const Shown& want = want_[Index(row, column)];
      if (!Settled(row, column) || !Fits(want, pen_, lineDrawing_)) return shortest.best();
      cells += want.glyph.Text();
    }
    shortest.Consider(std::move(cells));
  }
  return shortest.best();
}

void Renderer::MoveTo(int row, int column) {
  if (cursorKnown_ && row_ == row && column_ == column) return;
  if (!caps_.moveInStandout && penKnown_ && (pen_.bold || pen_.reverse || pen_.blink)) {
    SetPen(Pen{}, false);
  }
  std::string best = Expand(caps_.cup, {row, column});
  if (!caps_.home.empty() && row == 0 && column == 0) best = caps_.home;
  if (cursorKnown_) {
    auto consider = [&](const std::optional<std::string>& vertical,
                        const std::optional<std::string>& horizontal, const std::string& first) {
      if (!vertical || !horizontal) return;
      const std::size_t size = first.size() + vertical->size() + horizontal->size();
      if (size < best.size()) best = first + *vertical + *horizontal;
    };
    const auto vertical = Vertical(row_, row);
    if (!wrapPending_) consider(vertical, Horizontal(row, column_, column, true), "");
    if (!caps_.cr.empty()) consider(vertical, Horizontal(row, 0, column, true), caps_.cr);
  }
  out_ += best;
  row_ = row;
  column_ = column;
  cursorKnown_ = true;
  wrapPending_ = false;
}

void Renderer::ClearScreen(std::int16_t background) {
  Pen pen;
  pen.background = background;
  pen.foreground = penKnown_ ? pen_.foreground : -1;
  if (penKnown_ && (pen_.reverse || pen_.blink || pen_.bold)) pen.foreground = -1;
  SetPen(pen, true);
  out_ += caps_.clear;
  for (Shown& shown : shown_) shown = Shown{Glyph{}, pen_};
  row_ = 0;
  column_ = 0;
  cursorKnown_ = true;
  wrapPending_ = false;
}

// Erases from (row, column) to the end of the row when the rest of the row
// is blanks of one background and that is shorter than writing them.
bool Renderer::EraseTail(int row, int column) {
  if (caps_.el.empty()) return false;
  const Pen& first = want_[Index(row, column)].pen;
  const bool usable = first.background < 0 || (caps_.backColourErase && exactSize_);
  if (!usable || first.blink) return false;
  std::size_t changed = 0;
  for (int c = column; c < kColumns; ++c) {
    const Shown& want = want_[Index(row, c)];
    if (!ForegroundFree(want.glyph, want.pen) || want.pen.background != first.background ||
        want.pen.blink) {
      return false;
    }
    if (!Settled(row, c)) ++changed;
  }
  if (changed <= caps_.el.size()) return false;
  MoveTo(row, column);
  Pen pen = first;
  pen.foreground = penKnown_ ? pen_.foreground : -1;
  pen.bold = penKnown_ && pen_.bold;
  SetPen(pen, true);
  out_ += caps_.el;
  for (int c = column; c < kColumns; ++c) shown_[Index(row, c)] = Shown{Glyph{}, pen_};
  return true;
}

void Renderer::Emit(int row, int column, const Glyph& glyph) {
  out_ += glyph.Text();
  shown_[Index(row, column)] = Shown{glyph, pen_};
  column_ = column + 1;
  if (column_ < kColumns) return;
  // At the margin: the cursor stays (no automatic margins), waits to wrap
  // (xenl: CR and cup still work as usual), or has wrapped already.
  column_ = kLastColumn;
  if (!exactSize_) {
    cursorKnown_ = false;
  } else if (caps_.autoMargins && caps_.newlineGlitch) {
    wrapPending_ = true;
  } else if (caps_.autoMargins) {
    ++row_;
    column_ = 0;
  }
}

// Writes the cell at (row, column), the cursor being there, and what follows
// it where a repeat covers it; the number of cells written.
int Renderer::Put(int row, int column) {
  if (row == kLastRow && column == kLastColumn && caps_.autoMargins) {
    PutCorner();
    return 1;
  }
  const Shown& want = want_[Index(row, column)];
  SetPen(PenFor(row, column), ForegroundFree(want.glyph, want.pen));
  SetLineDrawing(want.glyph);
  const unsigned char byte = static_cast<unsigned char>(want.glyph.bytes[0]);
  if (!caps_.rep.empty() && want.glyph.size == 1 && byte >= 0x20 && byte < 0x7f) {
    int count = 1;
    // Never into the last two columns: some terminals (libvterm 0.1.4) wrap
    // the cell after a repeat that ends there one cell early.
    while (column + count < kLastColumn - 1 &&
           want_[Index(row, column + count)].glyph == want.glyph &&
           Fits(want_[Index(row, column + count)], pen_, lineDrawing_)) {
      ++count;
    }
    while (count > 1 && Settled(row, column + count - 1)) --count;  // no cells it need not write
    if (count >= 2) {
      const std::string repeat = Expand(caps_.rep, {byte, count});
      if (repeat.size() < static_cast<std::size_t>(count)) {
        out_ += repeat;
        for (int c = column; c < column + count; ++c) {
          shown_[Index(row, c)] = Shown{want_[Index(row, c)].glyph, pen_};
        }
        column_ = column + count;
        return count;
      }
    }
  }
  Emit(row, column, want.glyph);
  return 1;
}

// The bottom-right cell without scrolling the screen on a terminal with
// automatic margins: with the margins off, else by inserting the cell before
// it, else trusting the terminal to wait with the wrap.
void Renderer::PutCorner() {
  const Shown& want = want_[Index(kLastRow, kLastColumn)];
  const bool insert =
      !caps_.ich1.empty() || !caps_.ich.empty() || (!caps_.smir.empty() && !caps_.rmir.empty());
  if (!caps_.rmam.empty() && !caps_.smam.empty()) {
    SetPen(PenFor(kLastRow, kLastColumn), ForegroundFree(want.glyph, want.pen));
    SetLineDrawing(want.glyph);
    out_ += caps_.rmam;
    Emit(kLastRow, kLastColumn, want.glyph);
    out_ += caps_.smam;
    cursorKnown_ = false;
  } else if (insert) {
    // The last cell's character goes in the column before, then the cell
    // before it is inserted, pushing it into place.
    MoveTo(kLastRow, kLastColumn - 1);
    SetPen(PenFor(kLastRow, kLastColumn), ForegroundFree(want.glyph, want.pen));
    SetLineDrawing(want.glyph);
    out_ += want.glyph.Text();
    const Pen last = pen_;
    column_ = kLastColumn;
    MoveTo(kLastRow, kLastColumn - 1);
    const Shown& before = want_[Index(kLastRow, kLastColumn - 1)];
    SetPen(PenFor(kLastRow, kLastColumn - 1), ForegroundFree(before.glyph, before.pen));
    SetLineDrawing(before.glyph);
    if (!caps_.smir.empty() && !caps_.rmir.empty()) {
      out_ += caps_.smir + std::string(before.glyph.Text()) + caps_.rmir;
    } else {
      out_ += (caps_.ich1.empty() ? Expand(caps_.ich, {1}) : caps_.ich1) +
              std::string(before.glyph.Text());
    }
    shown_[Index(kLastRow, kLastColumn - 1)] = Shown{before.glyph, pen_};
    shown_[Index(kLastRow, kLastColumn)] = Shown{want.glyph, last};
    cursorKnown_ = false;
  } else if (caps_.newlineGlitch) {
    SetPen(PenFor(kLastRow, kLastColumn), ForegroundFree(want.glyph, want.pen));
    SetLineDrawing(want.glyph);
    Emit(kLastRow, kLastColumn, want.glyph);
  }
  // else: the cell cannot be written without scrolling; it stays as it is.
}

std::string Renderer::Update(const Surface& surface, const Cursor& cursor) {
  out_.clear();
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const Cell cell = surface.At(row + 1, column + 1);
      Pen pen = profile_.PenFor(cell.attr);
      // Attributes the terminal cannot show are not asked for.
      pen.bold = pen.bold && !caps_.bold.empty();
      pen.reverse = pen.reverse && !caps_.rev.empty();
      pen.blink = pen.blink && !caps_.blink.empty();
      want_[Index(row, column)] = Shown{profile_.GlyphFor(cell.ch), pen};
    }
  }
  if (ShowsInsertMark(cursor)) {
    for (std::size_t i = 0; i < kInsertMark.size(); ++i) {
      const auto ch = static_cast<std::uint8_t>(kInsertMark[i]);
      want_[Index(kLastRow, kInsertMarkColumn - 1 + static_cast<int>(i))].glyph =
          profile_.GlyphFor(ch);
    }
  }
  if (!contentsKnown_) {
    contentsKnown_ = true;
    if (caps_.clear.empty()) {
      for (Shown& shown : shown_) shown.glyph.size = 0;  // matches nothing: every cell is written
    } else if (profile_.Colours() == ColourDepth::None || !caps_.backColourErase || !exactSize_) {
      ClearScreen(-1);
    } else {
      // Clearing in the right background saves most: try the two most blanks
      // have, and the terminal's own, and keep the cheapest drawing.
      std::map<int, int> counts;
      for (const Shown& want : want_) {
        if (ForegroundFree(want.glyph, want.pen) && !want.pen.blink) ++counts[want.pen.background];
      }
      std::vector<std::pair<int, int>> byCount;
      for (const auto& [background, count] : counts) byCount.emplace_back(count, background);
      std::sort(byCount.rbegin(), byCount.rend());
      std::vector<std::int16_t> candidates = {-1};
      for (std::size_t i = 0; i < byCount.size() && i < 2; ++i) {
        candidates.push_back(static_cast<std::int16_t>(byCount[i].second));
      }
      std::optional<Renderer> best;
      std::string bestBytes;
      for (const std::int16_t background : candidates) {
        Renderer trial = *this;
        trial.ClearScreen(background);
        std::string bytes = trial.Draw(cursor);
        if (!best || bytes.size() < bestBytes.size()) {
          best = std::move(trial);
          bestBytes = std::move(bytes);
        }
      }
      *this = std::move(*best);
      return bestBytes;
    }
  }
  return Draw(cursor);
}

bool Renderer::ShowsInsertMark(const Cursor& cursor) const {
  return cursor.visible && cursor.shape == CursorShape::Block && profile_.Cursor().block.empty();
}

// The cells that differ, then the cursor, after what out_ holds already.
std::string Renderer::Draw(const Cursor& cursor) {
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns;) {
      if (Settled(row, column)) {
        ++column;
        continue;
      }
      if (EraseTail(row, column)) break;
      MoveTo(row, column);
      column += Put(row, column);
    }
  }

  const bool visible = cursor.visible && cursor.row >= 1 && cursor.row <= kRows &&
                       cursor.column >= 1 && cursor.column <= kColumns + 1;
  if (visible) MoveTo(cursor.row - 1, std::min(cursor.column, kColumns) - 1);
  if (static_cast<int>(visible) != visible_) {
    out_ += visible ? caps_.cnorm : caps_.civis;
    visible_ = visible ? 1 : 0;
    shape_ = -1;  // the Linux console's cnorm sets the shape too
  }
  const int shape = static_cast<int>(cursor.shape);
  if (visible && shape != shape_) {
    out_ +=
        cursor.shape == CursorShape::Block ? profile_.Cursor().block : profile_.Cursor().underline;
    shape_ = shape;
  }
  return std::move(out_);
}

std::string Renderer::SizeNotice(int rows, int columns) {
  Invalidate();
  std::string out = caps_.sgr0 + caps_.clear;
  int row = 0;
  for (const std::string& line : SizeMessage(rows, columns)) {
    out += Expand(caps_.cup, {row++, 0}) + line;
  }
  out += caps_.civis;
  visible_ = 0;
  return out;
}

}  // namespace cnf
