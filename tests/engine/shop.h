// A shop for the engine tests: resources, groups, order lines, operating
// frames and jobs written down as values, and loaded into a cache. The
// masters and orders go through a data file of the test's own and the real
// loaders; the frames and the jobs are handed to the chains and the job set
// directly.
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

// Makes the shop's data file t/<name>/MIRELO.DAT with its masters and order
// lines; "" on failure with the reason in *error.
std::string MakeShopFile(const std::string& name, const TShop& shop, std::string* error);
// Loads resources, groups and order lines from the shop's file, then the
// frames and the jobs from the shop itself (indexes rebuilt).
bool LoadShop(const std::string& file, const TShop& shop, TDatabaseData& data, std::string* error);

// A shop of about `jobs` jobs drawn from `seed`: in-house resources with day
// frames (two with night frames), an outside resource, groups of one to
// three members sharing resources, order lines with clustered due dates and
// earliest starts in the past, today and later, lots of two to five steps,
// link groups inside and across lots, fixed and in-progress jobs with and
// without a start, forward settings, resource fixes, night jobs, finished
// jobs, and old places left from an earlier plan. `stale` false leaves every
// job that keeps no stored start without a place.
TShop RandomShop(uint32_t seed, int jobs, bool stale = true);
// The instant the random shops are planned at.
TDateTimeEx RandomShopNow();

// One line per job in key order: the job key, resource, start, end, DN_FG,
// SC_FG and STS_FG, so that two plans compare line by line.
std::vector<std::string> PlanLines(const TDatabaseData& data);

}  // namespace test
}  // namespace mirelo
