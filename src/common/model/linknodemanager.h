// TLinkNodeManager: the job set of a plug-in. It owns every job under its job
// key and derives the indexes that the scheduling engine and the boards walk:
// the active and full sequences of the lots, the link groups, the resource
// chains, the Gantt lanes, the order lines held and each step across lots.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/cp932less.h"
#include "model/accummanager.h"
#include "core/clock.h"
#include "model/duplicatemanager.h"
#include "model/linkermanager.h"
#include "model/linknode.h"
#include "model/linknodelist.h"
#include "model/ordermanager.h"
#include "model/resourcenodemanager.h"
#include "model/sequencemanager.h"
#include "model/storedplan.h"

namespace mirelo {

class TDatabase;
struct TAuditInfo;

// Add and Remove touch only the key map. After a change of membership,
// ordering or status the caller runs Rebuild, which derives every index
// again. Between rebuilds a caller may relink single resource chains and then
// run BuildLanes. The indexes only point at jobs: a job taken out of the set
// must be unlinked from its chains (and from Linker) before it is deleted,
// and the other indexes may still name it until the next Rebuild.
class TLinkNodeManager {
 public:
  using TKeyMap = std::map<std::string, std::unique_ptr<TLinkNode>, TCp932Less>;

  TLinkNodeManager();
  ~TLinkNodeManager();  // DeleteAll
  TLinkNodeManager(const TLinkNodeManager&) = delete;
  TLinkNodeManager& operator=(const TLinkNodeManager&) = delete;

  TSequenceManager ActiveSequences;  // lots of the jobs with STS_FG below 2 (Prev/Next)
  TSequenceManager FullSequences;    // lots of all jobs (FullPrev/FullNext)
  TLinkerManager Linker;             // link groups of the jobs with STS_FG up to 1
  TResourceNodeManager ResourceNodes;
  TAccumManager Accum;
  TOrderManager Orders;
  TDuplicateManager Duplicates;

  // Job key: comma text of ODR_ID, DRW_ID and Format("%.4d") of CNT_ID,
  // MNF_ID and DTL_ID. Compared byte by byte, so the set runs by order, order
  // line, then lot, step and part numerically below 10000.
  static std::string MakeKey(const TLinkNode& job);

  // Stores the job under its key; the set owns it from then on and `job` is
  // left empty. A key that is taken already is a refusal: false, the set is
  // unchanged and `job` still holds the object (freed with it unless the
  // caller keeps it).
  [[nodiscard]] bool Add(std::unique_ptr<TLinkNode>& job);
  // Takes the job out of the key map and hands it back; null when the set
  // does not hold this very job under its current key (a different job that
  // happens to sit under that key is left alone).
  [[nodiscard]] std::unique_ptr<TLinkNode> Remove(TLinkNode* job);
  // Gives a held job new lot, step and part numbers and stores it under its
  // new key. False, with the job left as it was under its old key, when the
  // set does not hold it or the new key is taken by another job. Indexes
  // follow at the next Rebuild.
  [[nodiscard]] bool Rekey(TLinkNode* job, int cntId, int mnfId, int dtlId);

  // The first job in key order with that SPC_ID (a linear search); null if none.
  TLinkNode* FindBySpcId(std::string_view spcId) const;
  size_t Count() const { return jobs_.size(); }
  // Every job in key order.
  const TKeyMap& Jobs() const { return jobs_; }

  // UnlinkSequence and UnlinkResource on every job.
  void UnlinkAll();
  // Derives every index from the key map: the jobs in key order enter the
  // sequences, the link groups, the resource chains (filled by one sort per
  // chain, in the order that adding them one by one gives), the order lines
  // and the steps, then BuildLanes.
  void Rebuild();

  // The resources of the master cache in display order, whose chains
  // BuildLanes lays out. Kept until set again; before the first call no
  // lanes are built.
  void SetLaneResources(std::vector<std::string> resourcesInDisplayOrder);
  // Lays the lanes out again from the resource chains as they are: resource
  // by resource in display order, day chain before night chain, each chain
  // in its order, every job on the days of its span (TAccumManager::Add).
  void BuildLanes();

  // Clears every index, deletes every job, empties the key map.
  void DeleteAll();
  // For every job: PassFlags, BackST_TM, BackED_TM and BackRES_ID cleared.
  void ResetPasses();

  // Appends the first active job of the job's lot (a finished job stands for
  // itself), then the first active job of every lot that shares a link group
  // with one of the lot's active jobs (one level, not transitively), each
  // once. Nothing for a null job.
  void CollectLinkedLots(TLinkNode* job, TLinkNodeList& list) const;
  // ClearAllocation / ClearBackward from the first job of each of those lots.
  void ClearLinkedAllocation(TLinkNode* job) const;
  void ClearLinkedBackward(TLinkNode* job) const;

  // ---- Loading and saving (linknodemanager_io.cpp)

  // The planning board's query: the released jobs (RLT_FG 0) of every order
  // line that is not finished, finished jobs included, in job-key order.
  static const char* const kPlanQuery;
  // The same rows in the same order from the open order lines on: what
  // ReadPlan runs.
  static const char* const kFastPlanQuery;

  // Read with the plan query and no status clamp.
  bool ReadPlan(TDatabase& db, std::string* error = nullptr);
  // Replaces the set by the rows of `sql`: DeleteAll, each row fetched into
  // a new job (with `clamp`, a STS_FG above 1 becomes 1) and added under its
  // key (a row whose key is taken already is dropped), then Rebuild. False,
  // with the set empty and *error the database's text, when the query
  // cannot be opened.
  bool Read(TDatabase& db, const std::string& sql, bool clamp, std::string* error = nullptr);
  // Writes the set back in one transaction: the rows with RLT_FG 0 of every
  // order line held (Orders, as of the last Rebuild) are deleted, then every
  // job is inserted in key order
  // (RLT_FG is left to its default 0; the audit columns name this user,
  // module and function and the clock's present moment). True only after
  // the commit. On any failure (the transaction cannot begin, a statement or
  // the commit fails) everything is rolled back, so that T_MNFINFO is as it
  // was, and *error holds the database's text.
  // After ReadPlan (and after each save made so) the rows the file holds are
  // known, and the same end is reached by writing only what differs from
  // them: the audit columns of those lines' rows, the changed columns of
  // changed jobs, the deleted and the new jobs. Should the file not hold
  // what was known (a row count that differs, a statement refused), that
  // transaction is rolled back and the whole set is written as above.
  bool Save(TDatabase& db, std::string* error = nullptr, const TClock& clock = SystemClock());
  // True while the save may write only what changed.
  bool KnowsStoredRows() const { return storedKnown_; }

  // Writes the set as a text file: one line per job in key order (TLinkNode::
  // ToLine), ended by CR LF, in code page 932. A character that has no form
  // there which reads back as itself (such as U+301C or U+00A5, which the
  // code page folds into other characters) is written as "\u{hex}", so
  // the file gives back every text exactly. The file is replaced whole (a
  // temporary file and a rename): on false, with *error set, an earlier file
  // of that name is untouched.
  bool SaveToFile(const std::string& path, std::string* error = nullptr) const;
  // Replaces the set by the jobs of a file written by SaveToFile (a line whose
  // key is taken already is dropped), then Rebuild. The file is read into a
  // new set first: when it cannot be read, a line is not a job line (fewer
  // than 22 items, an empty line) or the last line lacks its line end (a cut
  // file), the result is false with *error naming the file and line, and the
  // set, its jobs and its indexes are left exactly as they were.
  bool LoadFromFile(const std::string& path, std::string* error = nullptr);

  // One job as a line of such a file: its key and the line's bytes, line
  // end included.
  struct TJobLine {
    std::string key;
    std::string bytes;
  };
  // Every job as SaveToFile writes it, in key order: the lines joined are
  // the file's bytes.
  void SnapshotLines(std::vector<TJobLine>& lines) const;
  // LoadFromFile over lines joined into a file's bytes; `name` names them
  // in an error.
  bool LoadFromLines(const std::vector<TJobLine>& lines, const std::string& name, std::string* error = nullptr);

 private:
  // Empties every index; the jobs stay.
  void ClearIndexes();
  bool LoadFromBytes(const std::string& bytes, const std::string& name, std::string* error);

  // The two ways of Save, each in a transaction of its own. kRetry: the
  // changes could not be written as they stood, all was rolled back.
  enum class TSaveResult { kSaved, kFailed, kRetry };
  TSaveResult SaveWhole(TDatabase& db, const TAuditInfo& audit, std::string& failure);
  TSaveResult SaveChanges(TDatabase& db, const TAuditInfo& audit, std::string& failure);

  TKeyMap jobs_;
  // The plan rows of the file, each row's columns as read or written
  // (length-prefixed texts in the order of kJobColumns); valid while
  // storedKnown_.
  TStoredPlan stored_;
  bool storedKnown_ = false;
  std::vector<std::string> laneResources_;
  std::vector<std::vector<TLinkNode*>> laneChains_;  // BuildLanes' scratch, kept for its memory
};

}  // namespace mirelo
