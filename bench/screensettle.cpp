/*
 * Decides when drawing has stopped, from timestamped events. Change files each drawn rectangle's
 * times unless a cover that is up contains it. CoverShown and CoverGone track covers and stamp
 * their changes. Answer sorts prompt answers from slow ones. LastChange, Quiet and Settled then
 * read that state at a given `now`, leaving out areas still redrawn at a steady period.
 */
#include "screensettle.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace mirelo::bench {

// Lexicographic by x, y, w, h, so TArea can key std::map and a rectangle drawn again adds to one
// entry.
bool TArea::operator<(const TArea& o) const { return std::tie(x, y, w, h) < std::tie(o.x, o.y, o.w, o.h); }

bool TArea::Intersects(const TArea& o) const {
  // Edges are exclusive: x=0,w=10 against x=10 fails on 10 < 10, so touching areas do not
  // intersect.
  return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
}

bool TArea::Contains(const TArea& o) const {
  return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h;
}

void TScreenSettle::Change(double ms, const TArea& area) {
  // Drawing wholly inside an up cover is its animation and is not filed; only the first such
  // drawing is kept.
  if (!Covered(area))
    drawn_[area].push_back(ms);
  else if (coverDrawn_ < 0)
    coverDrawn_ = ms;
}

void TScreenSettle::CoverShown(uint32_t id, double ms, const TArea& area) {
  covers_[id] = area;
  coverChange_ = ms;
  if (coverFirst_ < 0) coverFirst_ = ms;
}

void TScreenSettle::CoverGone(uint32_t id, double ms) {
  // An id never shown, or already gone, changes nothing.
  if (covers_.erase(id) == 0) return;
  coverChange_ = ms;
  coverLast_ = ms;
}

void TScreenSettle::Answer(double askedMs, double answeredMs) {
  // A slow answer pushes the quiet start to when it came; a prompt one is kept by when it was
  // asked.
  if (answeredMs - askedMs > options_.promptMs)
    busy_ = std::max(busy_, answeredMs);
  else
    answersAsked_.push_back(askedMs);
}

bool TScreenSettle::Covered(const TArea& area) const {
  return std::any_of(covers_.begin(), covers_.end(), [&](const auto& cover) { return cover.second.Contains(area); });
}

// The last three times: two like gaps, each long enough for a timer, and
// the last not long ago, so the timer still runs. Regular within a third of
// the gap: a program's timers drift with its load.
bool TScreenSettle::Periodic(const std::vector<double>& times, double now) const {
  const size_t n = times.size();
  if (n < 3) return false;
  // Times 0, 500, 1000 at now 1200: both gaps are 500 (≥80), they differ by 0 (≤166), and 200 ≤
  // 1250, so the area is periodic.
  const double g1 = times[n - 2] - times[n - 3], g2 = times[n - 1] - times[n - 2];
  const double gap = std::max(g1, g2);
  return std::min(g1, g2) >= options_.minPeriodMs && std::abs(g1 - g2) <= std::max(gap / 3, 30.0) &&
         now - times[n - 1] <= 2.5 * gap;
}

double TScreenSettle::LastChange(double now) const {
  double last = coverChange_;
  for (const auto& [area, times] : drawn_)
    if (!Periodic(times, now)) last = std::max(last, times.back());
  return last;
}

double TScreenSettle::QuietSince(double now) const { return std::max(LastChange(now), busy_); }

bool TScreenSettle::Quiet(double now) const {
  return covers_.empty() && now - QuietSince(now) >= options_.quietMs;
}

bool TScreenSettle::Settled(double now) const {
  if (!Quiet(now)) return false;
  const double since = QuietSince(now) + options_.quietMs;
  // With the last change at 1000 and quietMs 1500, only answers asked at 2500 or later count, and
  // two are needed.
  return std::count_if(answersAsked_.begin(), answersAsked_.end(), [&](double asked) { return asked >= since; }) >= 2;
}

bool TScreenSettle::Changed(const TArea& area, double now) const {
  return std::any_of(drawn_.begin(), drawn_.end(), [&](const auto& entry) {
    return entry.first.Intersects(area) && !Periodic(entry.second, now);
  });
}

}  // namespace mirelo::bench
