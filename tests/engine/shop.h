// A shop for the engine tests: resources, groups, order lines, operating
// frames and jobs written down as values, and loaded into a cache by code:
// the tables through the cache builder, the operating time by the real
// build over them (each frame a per-date frame of its day), the jobs into
// the job set.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/datetimeex.h"

namespace mirelo {

class TDatabaseData;

namespace test {

struct TShop {
  struct Resource {
    std::string id;
    int outFg = 0;
  };
  struct Member {
    std::string group;
    std::string res;
    std::string av = "1";  // RES_AV as the decimal the data file holds
    int pr = 1;
  };
  struct Line {
    std::string odr;
    std::string drw;
    std::string payDt;  // "yyyymmdd"
    std::string comDt;  // "yyyymmdd", "" for none
  };
  struct Frame {
    std::string res;
    int dnFg = 0;
    TDateTimeEx start;
    int length = 0;
  };
  struct Job {
    std::string odr;
    std::string drw;
    int cnt = 1;
    int mnf = 1;
    int dtl = 0;
    int tm = 0;  // minutes per piece
    int ct = 1;  // pieces
    std::string grp;
    std::string lnk;  // "" gives the job a link group of its own
    std::string res;
    std::string st;  // "yyyymmddhhnn" or ""
    std::string ed;
    int dn = 0;
    uint32_t sc = 0;  // SC_FG value
    int sts = 0;
  };

  std::vector<Resource> resources;
  std::vector<std::string> groups;
  std::vector<Member> members;
  std::vector<Line> lines;
  std::vector<Frame> frames;
  std::vector<Job> jobs;

  // Day frames from..to (days both included) at the given hours of every
  // day that `workday` accepts (weekday 0 = Sunday).
  void AddDayFrames(const std::string& res, TDateTimeEx from, TDateTimeEx to,
                    const std::vector<std::pair<std::string, int>>& hhnnAndMinutes, int dnFg = 0,
                    const std::vector<int>& weekdays = {0, 1, 2, 3, 4, 5, 6});
};

// SC_FG values.
constexpr uint32_t kFixed = 2, kResFixed = 4, kForward = 8;

// A job of order line `odr`/D1, lot `cnt`, step `mnf`, of `minutes` a piece
// in the group, without a place.
TShop::Job LineJob(const std::string& odr, int cnt, int mnf, int minutes, const std::string& grp, uint32_t sc = 0);

// Loads the shop into the cache (job indexes rebuilt). False, with the
// reason in *error, when two frames of a resource share a start or two jobs
// a key.
bool LoadShop(const TShop& shop, TDatabaseData& data, std::string* error);
// Makes a data file t/<name>/MIRELO.DAT holding the shop's masters and
// order lines, so that its plan can be saved there; "" on failure with the
// reason in *error.
std::string MakeShopFile(const std::string& name, const TShop& shop, std::string* error);

// A shop of about `jobs` jobs drawn from `seed`: in-house resources with day
// frames (two with night frames), an outside resource, groups of one to
// three members sharing resources, order lines with clustered due dates and
// earliest starts in the past, today and later, lots of two to five steps,
// link groups inside and across lots, fixed and in-progress jobs with and
// without a start, forward settings, resource fixes, night jobs, finished
// jobs, old places left from an earlier plan, and now and then an order line
// missing from the cache. `stale` false leaves every job that keeps no
// stored start without a place.
TShop RandomShop(uint32_t seed, int jobs, bool stale = true);
// The instant the random shops are planned at.
TDateTimeEx RandomShopNow();

// One line per job in key order: the job key, resource, start, end, DN_FG,
// SC_FG and STS_FG, so that two plans compare line by line.
std::vector<std::string> PlanLines(const TDatabaseData& data);

}  // namespace test
}  // namespace mirelo
