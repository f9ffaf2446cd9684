// TLinkNode2Manager: the routing of the order line being edited, as a matrix
// of step columns by lots. It reads the line's job rows, keeps them indexed
// by step, by lot and by link group, carries out the step edits, answers
// whether an edit is allowed, and builds the statements that rewrite the
// line's rows.
//
// After every public operation: every live node is in the step column of
// its MNF_ID, the lot list of its CNT_ID and the link group of its LNK_ID;
// its Head is the group's first node; Prev/Next chain each lot in (MNF_ID,
// DTL_ID) order; after an add, move or delete MNF_ID and CNT_ID equal the
// indexes of the node's column and lot.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/clock.h"
#include "logic/linknode2.h"

namespace mirelo {

class TDatabase;

namespace routemaker {

class TLinkNode2Manager {
 public:
  // Link groups by LNK_ID, ASCII letters compared without regard to case
  // (as the data file compares them).
  struct TLinkLess {
    bool operator()(std::string_view a, std::string_view b) const;
  };
  using TNodeList = std::vector<TLinkNode2*>;
  using TLinkMap = std::map<std::string, TNodeList, TLinkLess>;

  // Job-number years and audit times come from `clock`, which must outlive
  // the manager.
  explicit TLinkNode2Manager(const TClock& clock = SystemClock()) : clock_(clock) {}
  TLinkNode2Manager(const TLinkNode2Manager&) = delete;
  TLinkNode2Manager& operator=(const TLinkNode2Manager&) = delete;

  // Replaces everything by the routing of the order line (raw key texts).
  // Lots and the parts of a step are numbered densely from 0 in stored
  // order, steps keep their stored numbers, and every lot gets a
  // placeholder for each step up to the line's highest that it has no row
  // for. False, with the manager empty and the database's text in `error`
  // when given, when the job rows cannot be read.
  bool Read(TDatabase& database, const std::string& odrId, const std::string& drwId, std::string* error = nullptr);
  // Frees every node and list.
  void Clear();

  int StepCount() const { return static_cast<int>(steps_.size()); }
  // The highest StepLotCount over the columns, at least 1.
  int LotCount() const;
  // 1 + the highest CNT_ID of the Head of a node of the column; 1 for an
  // empty column or a step out of range.
  int StepLotCount(int step) const;
  // 1 + the highest DTL_ID among the heads of the column's nodes whose
  // CNT_ID is `lot`; 1 when there is none.
  int PartCount(int lot, int step) const;
  // The node of the column with that CNT_ID and DTL_ID that heads its link
  // group; null when there is none or the step is out of range.
  TLinkNode2* FindNode(int lot, int step, int part) const;
  // The sum of MNF_CT over the node's link group; 0 when its LNK_ID is not
  // indexed.
  int LinkQuantity(const TLinkNode2& node) const;
  // Appends every live node without Prev (the first of each lot's chain).
  void GetChainHeads(TNodeList& out) const;

  // Registers a node: appended to Nodes, to the group of its LNK_ID (whose
  // first node becomes its Head), to the column of its MNF_ID and the lot of
  // its CNT_ID, or to a new one at the end when there is none such.
  TLinkNode2* AddNode(std::unique_ptr<TLinkNode2> node);
  // Clears Prev and Next, sorts every lot by (MNF_ID, DTL_ID) and chains it.
  void Relink();

  // Appends a new step built from `templ` (ODR_ID, DRW_ID, MNF_CT, MNF_TM,
  // RESGRP_ID and REMARK set by the screen) to every lot, each lot's node
  // with its own job number, a new LNK_ID and the lot's quantity (the
  // template's own with fewer than two lots). The numbers of all lots are
  // drawn at once, outside any transaction: when none can be drawn nothing
  // is added and the generator's text is in `error`. The template is taken
  // over either way; find the new step with FindNode.
  [[nodiscard]] bool AddStep(TDatabase& database, std::unique_ptr<TLinkNode2> templ, std::string& error);
  // Gives a placeholder the screen has filled its job number, making it a
  // job; false with the generator's text in `error` and the node unchanged
  // when no number can be drawn. True without a draw for any other node.
  [[nodiscard]] bool CompletePlaceholder(TDatabase& database, TLinkNode2& node, std::string& error);
  // Spreads an edit of `node`: MNF_TM, RESGRP_ID and REMARK to its link
  // group, RESGRP_ID to its whole step column; each marked Modified.
  void ModifyStep(TLinkNode2& node);
  // Moves the column `from` to `to` and marks `selected` (the screen's
  // selected node, may be null) Modified; nothing when either index is out
  // of range or both are equal.
  void MoveStep(int from, int to, TLinkNode2* selected);
  // Removes the column from every lot (the nodes kept in Removed for the
  // save's checks); nothing for an index out of range.
  void DeleteStep(int step);

  // False when a node of the node's column carries a result flag, or its
  // MNF_ID is out of range.
  bool IsStepMovable(const TLinkNode2& node) const;
  // True when the neighbouring step of the node's lot and part (before or
  // after) is missing or movable.
  bool CanMoveStep(const TLinkNode2& node, bool toPrevious) const;
  // False when a node of the column has been started (STS_FG above 0).
  bool CanDeleteStep(int step) const;
  // True when a node of the column has been started; false out of range.
  bool IsStepStarted(int step) const;
  // True when there is a live node, something changed (a step removed or a
  // job modified) and every job has a resource group; placeholders count
  // for neither of the last two.
  bool CanSave() const;

  // The rewrite of the line: its DELETE and one INSERT per job (lots
  // registered in SavedLots), after every node of Nodes and Removed took
  // the status stored under its key now. False with a message for the user
  // in `error` and no statement when the statuses cannot be read or a
  // removed step has been started meanwhile.
  [[nodiscard]] bool BuildUpdateQuery(TDatabase& database, const std::string& odrId, std::string& error,
                                      std::vector<std::string>& statements, const std::string& drwId);

  // The lots the last rewrite wrote; emptied by the save.
  TSavedLots SavedLots;

  const std::vector<std::unique_ptr<TLinkNode2>>& Nodes() const { return nodes_; }
  const std::vector<std::unique_ptr<TLinkNode2>>& Removed() const { return removed_; }
  const TLinkMap& Links() const { return links_; }
  const std::vector<TNodeList>& Steps() const { return steps_; }
  const std::vector<TNodeList>& Lots() const { return lots_; }
  const TClock& Clock() const { return clock_; }

 private:
  std::unique_ptr<TLinkNode2> NewPlaceholder(const std::string& odrId, const std::string& drwId, int lot,
                                             int step) const;
  void RemoveNode(TLinkNode2* node);
  void Pack();
  void RenumberSteps();
  void RenumberLots();

  const TClock& clock_;
  std::vector<std::unique_ptr<TLinkNode2>> nodes_;
  std::vector<std::unique_ptr<TLinkNode2>> removed_;
  TLinkMap links_;
  std::vector<TNodeList> steps_;
  std::vector<TNodeList> lots_;
};

}  // namespace routemaker
}  // namespace mirelo
