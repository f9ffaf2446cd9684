// When the screen has settled after an input, read as a user reads it: the
// last change that does not recur by itself (a text cursor blinking, a
// flashing label), with the wait window's own animation left out while it
// is up. Fed with what the display reported, in milliseconds from the
// input; it knows no X and no Qt, so that recorded sequences test it.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

namespace mirelo::bench {

// A rectangle of the screen.
struct TArea {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const TArea&) const = default;
  bool operator<(const TArea& o) const;
  bool Intersects(const TArea& o) const;
  bool Contains(const TArea& o) const;
};

class TScreenSettle {
 public:
  struct TOptions {
    // The screen has stopped changing once this long passed without a
    // change that counts.
    double quietMs = 1500;
    // Repeats closer than this are drawing, not a timer: the wait window
    // ticks every 90 ms, labels flash every 100 or 300 ms, a cursor blinks
    // every 500 ms.
    double minPeriodMs = 80;
    // An answer slower than this came from a program busy with its work.
    double promptMs = 200;
  };

  TScreenSettle() = default;
  explicit TScreenSettle(TOptions options) : options_(options) {}

  // The display drew `area` at `ms`.
  void Change(double ms, const TArea& area);
  // The wait window `id` came up over `area` / went at `ms`. Drawing inside
  // it while it is up is its own animation; its coming and going are
  // changes, and no screen settles while one is up.
  void CoverShown(uint32_t id, double ms, const TArea& area);
  void CoverGone(uint32_t id, double ms);
  // The program answered at `answeredMs` a question sent at `askedMs`: its
  // event loop was free then (or busy, when the answer was slow).
  void Answer(double askedMs, double answeredMs);

  // The last change that counts, judged at `now`: an area drawn again and
  // again at like intervals, and still being drawn so, is left out. -1
  // before any change.
  double LastChange(double now) const;
  // Nothing covers the screen, and for quietMs neither a counting change
  // came nor a slow answer: the moment to ask the program whether it is
  // free.
  bool Quiet(double now) const;
  // Quiet, and two answers came to questions sent since the quiet began,
  // the last one prompt: whatever the program had to draw is on screen
  // (the display passes on its drawing before its answer).
  bool Settled(double now) const;
  // Whether a change that counts touched `area`.
  bool Changed(const TArea& area, double now) const;
  // When a wait window first came up, was first drawn and last went; -1
  // when none did.
  double CoverFirstShown() const { return coverFirst_; }
  double CoverFirstDrawn() const { return coverDrawn_; }
  double CoverLastGone() const { return coverLast_; }

 private:
  bool Periodic(const std::vector<double>& times, double now) const;
  bool Covered(const TArea& area) const;
  double QuietSince(double now) const;

  TOptions options_;
  std::map<TArea, std::vector<double>> drawn_;  // each area with its times, covered drawing left out
  std::map<uint32_t, TArea> covers_;
  double coverChange_ = -1, coverFirst_ = -1, coverDrawn_ = -1, coverLast_ = -1;
  double busy_ = -1;  // the last slow answer
  std::vector<double> answersAsked_;  // prompt answers, by when they were asked
};

}  // namespace mirelo::bench
