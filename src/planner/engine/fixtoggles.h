// The fixing of jobs by hand: the board's three toggles on one job (modes
// "リソース", "固定" and "割付設定") and the period fix of the dialog
// "期間指定固定". They change only the flag bits of SC_FG, never a place, so
// they are functions of the job set rather than of the engine; the board
// only forwards its clicks and the dialog's choice to them. None writes an
// undo snapshot: the board pushes one after each.
#pragma once
#include <set>
#include <string>

#include "core/datetimeex.h"

namespace mirelo {

class TLinkNode;
class TLinkNodeManager;

// Each toggles the job's bits and then gives its link group the job's
// allocation and flags (TLinkerManager::Propagate). False, with nothing
// changed, for a null job.
//   ToggleResourceFix: a time-fixed job loses SC_FIXED and keeps (or gets)
//     SC_RESFIXED; else a resource-fixed job loses SC_RESFIXED; else the job
//     gets it. So none -> resource fixed -> none, and fixed -> resource fixed.
//   ToggleFix: a time-fixed job loses SC_FIXED and SC_RESFIXED; any other
//     gets both.
//   ToggleForward: SC_FORWARD is inverted.
bool ToggleResourceFix(TLinkNodeManager& jobs, TLinkNode* job);
bool ToggleFix(TLinkNodeManager& jobs, TLinkNode* job);
bool ToggleForward(TLinkNodeManager& jobs, TLinkNode* job);

// The dialog's three buttons: "固定", "リソース固定", "固定解除".
enum class TSpanFix { Fix, ResourceFix, FixOff };

// Every job of the set, whatever its status, whose RES_ID is one of
// `resIds` and which touches the days first..last: with S and E the days of
// its start and end, first <= S <= last, or first <= E <= last, or it spans
// the period (S <= first and E >= last). Only the dates count; the order of
// the two days is not checked, so with last before first only the spanning
// test can hold. A job without a start and an end is never touched. Its
// bits become: Fix, SC_FIXED and SC_RESFIXED set; ResourceFix, SC_RESFIXED
// set and SC_FIXED cleared; FixOff, both cleared. Returns the number of
// jobs touched (also those whose bits were already so).
int ApplySpanFix(TLinkNodeManager& jobs, const std::set<std::string>& resIds, TDateTimeEx first, TDateTimeEx last,
                 TSpanFix kind);

}  // namespace mirelo
