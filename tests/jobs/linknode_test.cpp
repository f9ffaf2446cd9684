// The job record alone: reading a row, the 22-item text line, copying, and
// the walks and links along its chains.
#include <gtest/gtest.h>

#include <climits>
#include <map>

#include "core/commatext.h"
#include "jobprint.h"
#include "model/linknode.h"

namespace mirelo {
namespace {

using test::Dec;
using test::MakeJob;
using test::Show;
using test::Walk;

// A query row as the database client gives it: a missing column or a NULL
// reads as the empty text.
struct FakeRow {
  // Column name to text. Fetch gives "" for any column not in the map, which stands for a NULL.
  std::map<std::string, std::string> values;
  std::string Fetch(const std::string& column) const {
    auto it = values.find(column);
    return it == values.end() ? std::string() : it->second;
  }
};

// Every stored field and NewFlag, one per line, for comparing two jobs.
std::string Stored(const TLinkNode& j) {
  // ToStrings appends to the vector, so it starts empty here. Brackets keep an empty or blank item
  // visible when two jobs' outputs are compared.
  std::vector<std::string> items;
  j.ToStrings(items);
  std::string out;
  for (const auto& item : items) out += "[" + item + "]\n";
  return out;
}

std::unique_ptr<TLinkNode> FullJob() {
  // Every stored field is set away from its default, so a round trip that drops or mixes up a
  // field shows in Stored.
  auto j = MakeJob({"26-AB", "O-1", "図番 A", 3, 20, 1, 1, "M1", 1, Dec(14, 8, 30), Dec(15, 17, 5), "{8F2-11}", 12, 7});
  // In decimal this is 2147483658, the text TwentyTwoItemsByPosition expects at items[15].
  j->SC_FG.SetValue(0x8000000Au);  // bit 31 with SC_FIXED and SC_FORWARD
  j->ARV_FG = 5;
  j->MAN_CT = 2;
  j->ATT_FG = 1;
  j->ATT_RMK = "要確認";
  j->REMARK = "a";
  j->NewFlag = 1;
  return j;
}

TEST(LinkNode, FetchReadsARowWithDefaults) {
  // RES_ID, ST_TM, ED_TM and MAN_CT are left out on purpose to check Fetch's defaults. ARV_FG "x"
  // cannot be parsed, and ATT_FG " 3 " has blanks around a valid number.
  FakeRow row{{{"ODR_ID", "O-1"}, {"DRW_ID", "D-1"}, {"CNT_ID", "2"}, {"MNF_ID", "30"}, {"DTL_ID", "1"},
               {"SPC_ID", "26-AC"}, {"LNK_ID", "L1"}, {"MNF_CT", "4"}, {"MNF_TM", "15"}, {"RESGRP_ID", "G1"},
               {"DN_FG", "1"}, {"SC_FG", "4294967298"}, {"STS_FG", "1"}, {"ARV_FG", "x"}, {"ATT_FG", " 3 "},
               {"ATT_RMK", "r"}, {"REMARK", "備考"}}};
  TLinkNode j;
  j.Fetch(row);
  EXPECT_EQ(j.ODR_ID, "O-1");
  EXPECT_EQ(j.CNT_ID, 2);
  EXPECT_EQ(j.MNF_ID, 30);
  EXPECT_EQ(j.DTL_ID, 1);
  // MNF_CT 4 times MNF_TM 15 is 60.
  EXPECT_EQ(j.MNF_CT * j.MNF_TM, 60);
  // 4294967298 is 2^32 + 2, so keeping the low 32 bits leaves 2.
  EXPECT_EQ(j.SC_FG.Value(), 2u) << "the low 32 bits of a 64-bit number";
  EXPECT_EQ(j.ARV_FG, 0) << "a bad number takes its default";
  EXPECT_EQ(j.ATT_FG, 3);
  EXPECT_EQ(j.MAN_CT, 1) << "a missing MAN_CT is 1";
  EXPECT_EQ(j.REMARK, "備考");
  // NULL RES_ID, ST_TM and ED_TM: not allocated, drawn as new.
  EXPECT_EQ(j.RES_ID, "");
  EXPECT_TRUE(j.ST_TM.IsEmpty());
  EXPECT_TRUE(j.ED_TM.IsEmpty());
  EXPECT_EQ(j.NewFlag, 1);

  // The same map now gets the allocation columns, so the second read also goes through Fetch's
  // parsing of times.
  row.values["RES_ID"] = "M1";
  row.values["ST_TM"] = "202612140830";
  row.values["ED_TM"] = "2026121499";  // malformed: no time
  // "-1" stored into 32 unsigned bits gives all ones.
  row.values["SC_FG"] = "-1";
  TLinkNode k;
  // Preset to 0. The check below shows that Fetch does not set it to 1 for a row that has a
  // resource and a start.
  k.NewFlag = 0;
  k.Fetch(row);
  EXPECT_EQ(Show(k.ST_TM), "2026-12-14 08:30");
  EXPECT_TRUE(k.ED_TM.IsEmpty());
  EXPECT_EQ(k.SC_FG.Value(), 0xFFFFFFFFu);
  EXPECT_EQ(k.NewFlag, 0);
}

TEST(LinkNode, TextLineRoundTripsEveryJob) {
  // Each remark goes into three text fields. The cases are the ones the line format must quote or
  // escape so that one job stays on one line.
  const std::vector<std::string> remarks = {
      "",                                // empty texts stay empty
      "plain",
      "a,b",                             // comma
      "say \"hi\"",                      // double quotes
      "line1\r\nline2\nline3\r",         // line breaks of every kind
      "  leading and trailing blanks  ",
      "C:\\work\\n is not a break",      // backslashes next to letters
      "\\",                              // a lone backslash
      "\"",                              // a lone quote
      "ソ表能\t全角，カンマ",              // multi-byte text, a tab
  };
  for (const auto& remark : remarks) {
    auto j = FullJob();
    j->REMARK = remark;
    j->ATT_RMK = remark;
    j->ODR_ID = remark;  // key texts take the same quoting
    std::string line = j->ToLine();
    // Line breaks inside texts must be escaped, because the format is one job per line.
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "one job, one line: " << line;
    TLinkNode back;
    ASSERT_TRUE(back.FromLine(line)) << line;
    EXPECT_EQ(Stored(back), Stored(*j)) << line;
  }

  auto empty = std::make_unique<TLinkNode>();  // times 0 are written empty and read back as 0
  TLinkNode back;
  ASSERT_TRUE(back.FromLine(empty->ToLine()));
  EXPECT_EQ(Stored(back), Stored(*empty));
  EXPECT_TRUE(back.ST_TM.IsEmpty());
}

// The line written column by column is the comma text of ToStrings'
// items, its backslashes and line breaks escaped.
TEST(LinkNode, TheLineIsTheCommaTextOfItsItems) {
  // Builds the expected line on its own. It takes the comma text of the items, then doubles each
  // backslash and writes CR and LF as \r and \n. A text holding backslash-n thus becomes \\n,
  // while a real line break becomes \n, so the two stay apart.
  const auto expected = [](const TLinkNode& j) {
    std::vector<std::string> items;
    j.ToStrings(items);
    std::string line;
    for (char c : ToCommaText(items)) {
      if (c == '\\') line += "\\\\";
      else if (c == '\r') line += "\\r";
      else if (c == '\n') line += "\\n";
      else line += c;
    }
    return line;
  };
  // The texts include an embedded zero byte (6 characters) and one over 250 characters.
  const std::vector<std::string> texts = {"", "plain", "a,b", "say \"hi\"", "line1\r\nline2\n", " blank ",
                                          "C:\\work\\n", "\\", std::string("nul\0in", 6), "ソ表能\t全角，カンマ",
                                          "a text longer than the line's first guess of its size, " + std::string(200, 'x')};
  const std::vector<int> numbers = {0, 7, -1, 10000, INT_MAX, INT_MIN};
  // Each text field takes the list shifted by its own offset. Over the 11 rounds, every text lands
  // in every field, and every number in every numeric field.
  for (size_t i = 0; i < texts.size(); ++i) {
    auto j = FullJob();
    j->ODR_ID = texts[i];
    j->DRW_ID = texts[(i + 1) % texts.size()];
    j->SPC_ID = texts[(i + 2) % texts.size()];
    j->LNK_ID = texts[(i + 3) % texts.size()];
    j->RES_ID = texts[(i + 4) % texts.size()];
    j->ATT_RMK = texts[(i + 5) % texts.size()];
    j->REMARK = texts[(i + 6) % texts.size()];
    j->CNT_ID = numbers[i % numbers.size()];
    j->MAN_CT = numbers[(i + 1) % numbers.size()];
    j->NewFlag = numbers[(i + 2) % numbers.size()];
    // -1 and INT_MIN become 0xFFFFFFFF and 0x80000000 as unsigned values.
    j->SC_FG.SetValue(static_cast<uint32_t>(numbers[(i + 3) % numbers.size()]));
    // Odd rounds clear ST_TM, so an empty time is also written.
    if (i % 2 == 1) j->ST_TM = TDateTimeEx();
    EXPECT_EQ(j->ToLine(), expected(*j)) << i;
  }
  TLinkNode empty;
  EXPECT_EQ(empty.ToLine(), expected(empty));
}

TEST(LinkNode, TwentyTwoItemsByPosition) {
  auto j = FullJob();
  // The "keep" item already in the vector shows that ToStrings appends. Because of it, items[12]
  // and items[13] are the job's 11th and 12th items, ST_TM and ED_TM.
  std::vector<std::string> items{"keep"};
  j->ToStrings(items);
  ASSERT_EQ(items.size(), 23u) << "ToStrings appends";
  EXPECT_EQ(items[12], "202612140830");
  EXPECT_EQ(items[13], "202612151705");
  EXPECT_EQ(items[15], "2147483658") << "SC_FG as an unsigned decimal";
  EXPECT_EQ(items[22], "1") << "NewFlag last";
  // After "keep" is removed, the indexes are the job's own: 2 is CNT_ID, 11 is ST_TM, 17 is
  // MAN_CT.
  items.erase(items.begin());

  // Bad numbers take their defaults: 0, but 1 for MAN_CT; bad times become 0.
  std::vector<std::string> bad = items;
  bad[2] = "x";
  // Month 13 is not a valid date.
  bad[11] = "20261399";
  bad[17] = "";
  TLinkNode k;
  ASSERT_TRUE(k.FromStrings(bad));
  EXPECT_EQ(k.CNT_ID, 0);
  EXPECT_TRUE(k.ST_TM.IsEmpty());
  EXPECT_EQ(k.MAN_CT, 1);

  // Fewer than 22 items: refused, the job untouched.
  std::vector<std::string> shortList(items.begin(), items.end() - 1);
  // shortList has 21 items.
  TLinkNode untouched;
  untouched.REMARK = "before";
  EXPECT_FALSE(untouched.FromStrings(shortList));
  // "a,b,c" splits into 3 items, also fewer than 22.
  EXPECT_FALSE(untouched.FromLine("a,b,c"));
  EXPECT_EQ(untouched.REMARK, "before");
}

// The copy has the same stored fields and the same Prev, Next, ResPrev and ResNext pointers. Its
// FullPrev and FullNext are null, its PassFlags are 0 and its Back fields are empty.
TEST(LinkNode, AssignCopiesStoredFieldsAndSomeLinks) {
  auto src = FullJob();
  TLinkNode a, b, c, d, e, f;
  src->Prev = &a;
  src->Next = &b;
  src->ResPrev = &c;
  src->ResNext = &d;
  src->FullPrev = &e;
  src->FullNext = &f;
  src->PassFlags.SetBit(2);
  src->BackRES_ID = "M9";
  src->BackST_TM = Dec(1);
  TLinkNode copy;
  copy.Assign(*src);
  EXPECT_EQ(Stored(copy), Stored(*src));
  EXPECT_EQ(copy.Prev, &a);
  EXPECT_EQ(copy.Next, &b);
  EXPECT_EQ(copy.ResPrev, &c);
  EXPECT_EQ(copy.ResNext, &d);
  EXPECT_EQ(copy.FullPrev, nullptr);
  EXPECT_EQ(copy.FullNext, nullptr);
  EXPECT_EQ(copy.PassFlags.Value(), 0u);
  EXPECT_EQ(copy.BackRES_ID, "");
  EXPECT_TRUE(copy.BackST_TM.IsEmpty());
}

// One lot built by hand: steps 10, 20/0, 20/1, 30 linked in the order given.
struct Lot {
  // Owns the four jobs; operator[] hands out raw pointers by index.
  std::vector<std::unique_ptr<TLinkNode>> jobs;
  TLinkNode* operator[](size_t i) const { return jobs[i].get(); }
  Lot() {
    // Only s10 has STS_FG 1. Step 20 has two details, 0 on M1 and 1 on M2 as a night job.
    jobs.push_back(MakeJob({"s10", "O", "D", 1, 10, 0, 1, "M1", 0, Dec(14, 8), Dec(14, 10), "L1", 10, 1}));
    jobs.push_back(MakeJob({"s20a", "O", "D", 1, 20, 0, 0, "M1", 0, Dec(14, 10), Dec(14, 12), "L2", 10, 1}));
    jobs.push_back(MakeJob({"s20b", "O", "D", 1, 20, 1, 0, "M2", 1, Dec(14, 12), Dec(14, 13), "L3", 10, 1}));
    jobs.push_back(MakeJob({"s30", "O", "D", 1, 30, 0, 0, "M2", 0, Dec(15, 8), Dec(15, 9), "L4", 10, 1}));
    // Linked out of order on purpose: each goes to its step's place.
    TLinkNode* head = jobs[0].get();
    // Linked as 30, 20/1, then 20/0; each is placed by its step key, not by the order of the
    // calls.
    EXPECT_TRUE(head->LinkSequence(jobs[3].get()));
    EXPECT_TRUE(head->LinkSequence(jobs[2].get()));
    EXPECT_TRUE(head->LinkSequence(jobs[1].get()));
    // Links i = 3, 2, 1 into the full sequence; the loop ends when i reaches 0.
    for (size_t i = 3; i >= 1; --i) EXPECT_TRUE(head->LinkFullSequence(jobs[i].get()));
  }
};

TEST(LinkNode, SequenceLinksAndWalks) {
  Lot lot;
  EXPECT_EQ(Walk(lot[0], &TLinkNode::Next), "s10 s20a s20b s30");
  EXPECT_EQ(Walk(lot[0], &TLinkNode::FullNext), "s10 s20a s20b s30");
  EXPECT_EQ(lot[2]->SequenceHead(), lot[0]);
  EXPECT_EQ(lot[1]->SequenceTail(), lot[3]);
  EXPECT_EQ(lot[3]->FullSequenceHead(), lot[0]);

  // The key is order, drawing, count, step and detail; step 20 has no detail 2.
  EXPECT_EQ(lot[0]->FindStep("O", "D", 1, 20, 1), lot[2]);
  EXPECT_EQ(lot[0]->FindStep("O", "D", 1, 20, 2), nullptr);
  EXPECT_EQ(lot[0]->FindStep("O", "D", 2, 20, 1), nullptr) << "another lot stops the walk";
  // s20a ends exactly at 12:00 and is passed over for s20b, which ends at 13:00, so "after" is
  // strict. Nothing ends after 15th 09:00, since s30 ends exactly then.
  EXPECT_EQ(lot[0]->FindEndAfter(Dec(14, 12)), lot[2]);
  EXPECT_EQ(lot[0]->FindEndAfter(Dec(15, 9)), nullptr);
  EXPECT_TRUE(lot[0]->HasStatus(1));
  EXPECT_FALSE(lot[1]->HasStatus(1)) << "walks go forward only";

  lot[2]->SC_FG.SetBit(SC_FORWARD);
  // From s10 the walk reaches s20b's bit; from s30 nothing follows.
  EXPECT_TRUE(lot[0]->HasFlag(SC_FORWARD));
  EXPECT_FALSE(lot[3]->HasFlag(SC_FORWARD));
  TLinkNodeList list;
  list.Append(lot[3]);
  // Status 0 adds s20a and s20b but not s30, which is already listed; s10 has status 1.
  lot[0]->CollectStatus(0, list);
  EXPECT_EQ(test::Labels(list), "s30 s20a s20b") << "listed jobs are not added again";
  lot[0]->CollectFlag(SC_FORWARD, list);
  // CollectFlag adds nothing new, since s20b is already listed; CollectSequence adds only s10.
  lot[0]->CollectSequence(list);
  EXPECT_EQ(test::Labels(list), "s30 s20a s20b s10");

  // Step 20 holds details 0 and 1; step 10 holds only 0.
  EXPECT_EQ(lot[1]->LastDtlId(*lot[1]), 1);
  EXPECT_EQ(lot[2]->FirstDtlId(*lot[2]), 0);
  EXPECT_EQ(lot[0]->LastDtlId(*lot[0]), 0);

  // A job of another lot is refused; an equal step goes in front of the one held.
  auto other = MakeJob({"x", "O", "D", 2, 15, 0, 0, "", 0, {}, {}, "L9", 1, 1});
  // Count 2 is another lot.
  EXPECT_FALSE(lot[0]->LinkSequence(other.get()));
  auto twin = MakeJob({"twin", "O", "D", 1, 20, 1, 0, "", 0, {}, {}, "L9", 1, 1});
  // twin has s20b's key, 20/1, and goes in front of it.
  EXPECT_TRUE(lot[0]->LinkSequence(twin.get()));
  EXPECT_EQ(Walk(lot[0], &TLinkNode::Next), "s10 s20a twin s20b s30");
  twin->UnlinkSequence();
  EXPECT_EQ(Walk(lot[0], &TLinkNode::Next), "s10 s20a s20b s30");

  // Out of the active sequence only, or out of both.
  lot[2]->UnlinkFullSequence();
  EXPECT_EQ(Walk(lot[0], &TLinkNode::FullNext), "s10 s20a s30");
  EXPECT_EQ(Walk(lot[0], &TLinkNode::Next), "s10 s20a s20b s30");
  // UnlinkSequence takes s20a out of both chains and clears its own links.
  lot[1]->UnlinkSequence();
  EXPECT_EQ(Walk(lot[0], &TLinkNode::Next), "s10 s20b s30");
  EXPECT_EQ(Walk(lot[0], &TLinkNode::FullNext), "s10 s30");
  EXPECT_EQ(lot[1]->Next, nullptr);
  EXPECT_EQ(lot[1]->FullPrev, nullptr);
}

TEST(LinkNode, ClearAllocationAndBackwardRunDownTheSequence) {
  Lot lot;
  for (auto& j : lot.jobs) {
    j->SC_FG.SetBit(SC_FIXED);
    j->SC_FG.SetBit(SC_RESFIXED);
    j->SC_FG.SetBit(SC_FORWARD);
    j->PassFlags.SetBit(3);
    j->BackRES_ID = "M1";
    j->BackST_TM = Dec(13);
  }
  // Started at s20a, the clearing reaches s20a and the jobs after it, but leaves s10 before it as
  // it was.
  lot[1]->ClearBackward();
  EXPECT_EQ(lot[0]->BackRES_ID, "M1");
  EXPECT_EQ(lot[1]->BackRES_ID, "");
  EXPECT_TRUE(lot[3]->BackST_TM.IsEmpty());
  EXPECT_EQ(lot[3]->DN_FG, 0);

  // Started at the head, it clears all four jobs. Of the FIXED, RESFIXED and FORWARD bits, only
  // the value 8 is left.
  lot[0]->ClearAllocation();
  for (auto& j : lot.jobs) {
    SCOPED_TRACE(j->SPC_ID);
    EXPECT_EQ(j->RES_ID, "");
    EXPECT_TRUE(j->ST_TM.IsEmpty());
    EXPECT_TRUE(j->ED_TM.IsEmpty());
    EXPECT_EQ(j->SC_FG.Value(), 8u) << "unfixed; the forward setting is the planner's and stays";
    EXPECT_EQ(j->PassFlags.Value(), 0u);
    EXPECT_EQ(j->MNF_TM, 10) << "quantities stay";
  }
}

// A plain node marked "DUMMY" serves as the head of the resource chain.
TEST(LinkNode, ResourceChainLinksAndFinds) {
  TLinkNode head;
  head.LNK_ID = "DUMMY";
  auto a = MakeJob({"a", "O", "D", 1, 10, 0, 0, "M1", 0, Dec(14, 8), Dec(14, 10), "LA", 1, 1});
  auto b = MakeJob({"b", "O", "D", 1, 20, 0, 0, "M1", 0, Dec(14, 10), Dec(14, 12), "LB", 1, 1});
  auto same = MakeJob({"same", "O", "D", 2, 20, 0, 0, "M1", 0, Dec(14, 10), Dec(14, 11), "LC", 1, 1});
  auto noStart = MakeJob({"nostart", "O", "D", 3, 20, 0, 0, "M1", 0, {}, {}, "LD", 1, 1});
  EXPECT_TRUE(head.LinkResource(b.get()));
  EXPECT_TRUE(head.LinkResource(a.get()));
  EXPECT_TRUE(head.LinkResource(same.get()));
  // a starts at 08:00. same and b both start at 10:00, and same, linked later, sits in front of b.
  EXPECT_EQ(Walk(head.ResNext, &TLinkNode::ResNext), "a same b") << "an equal start goes in front";
  EXPECT_TRUE(head.LinkResource(noStart.get()));
  EXPECT_EQ(head.ResNext, noStart.get()) << "the dummy head stays in front of a job without start";
  EXPECT_EQ(Walk(noStart.get(), &TLinkNode::ResNext), "nostart a same b");

  // A job of a link group met on the way is refused; one placed before it is not met.
  auto partnerLate = MakeJob({"pl", "O", "D", 4, 20, 0, 0, "M1", 0, Dec(14, 13), Dec(14, 14), "LB", 1, 1});
  // pl shares b's LNK_ID "LB". Its 13:00 start lies past b, so the walk meets b and refuses pl.
  // pe, at 09:00, is placed before b is reached.
  EXPECT_FALSE(head.LinkResource(partnerLate.get()));
  auto partnerEarly = MakeJob({"pe", "O", "D", 5, 20, 0, 0, "M1", 0, Dec(14, 9), Dec(14, 9, 30), "LB", 1, 1});
  EXPECT_TRUE(head.LinkResource(partnerEarly.get()));
  partnerEarly->UnlinkResource();
  // Two damaged jobs without a link id do not refuse each other.
  auto bare1 = MakeJob({"bare1", "O", "D", 6, 20, 0, 0, "M1", 0, Dec(15, 8), Dec(15, 9), "", 1, 1});
  auto bare2 = MakeJob({"bare2", "O", "D", 7, 20, 0, 0, "M1", 0, Dec(15, 9), Dec(15, 10), "", 1, 1});
  EXPECT_TRUE(head.LinkResource(bare1.get()));
  EXPECT_TRUE(head.LinkResource(bare2.get()));
  EXPECT_EQ(Walk(head.ResNext, &TLinkNode::ResNext), "nostart a same b bare1 bare2");

  // Finds compare whole minutes, both ends included.
  TLinkNode* first = a.get();
  // At 10:00, a's end and b's start both match; a comes first in the chain. At 10:30, a has ended
  // and same comes before b.
  EXPECT_EQ(first->FindAt(Dec(14, 10)), a.get());
  EXPECT_EQ(first->FindAt(Dec(14, 10, 30)), same.get());
  // 12:01 is past b's end at 12:00 and before bare1's start on the 15th.
  EXPECT_EQ(first->FindAt(Dec(14, 12).AddMinutes(1)), nullptr);
  // 12:00:59 counts as 12:00, still inside b.
  EXPECT_EQ(first->FindAt(TDateTimeEx::FromMs(Dec(14, 12).Ms() + 59'000)), b.get()) << "seconds never decide";
  // At 11:30, same has ended and b is running. At 14:00 nothing runs, so the next start, bare1, is
  // found.
  EXPECT_EQ(first->FindAtOrAfter(Dec(14, 11, 30)), b.get());
  EXPECT_EQ(first->FindAtOrAfter(Dec(14, 14)), bare1.get());
  EXPECT_EQ(first->FindAtOrAfter(Dec(16)), nullptr);
  EXPECT_TRUE(b->Contains(Dec(14, 12)));
  EXPECT_FALSE(b->Contains(Dec(14, 9, 59)));

  same->UnlinkResource();
  EXPECT_EQ(Walk(head.ResNext, &TLinkNode::ResNext), "nostart a b bare1 bare2");
  // UnlinkResource leaves the job's ResPrev null.
  EXPECT_EQ(same->ResPrev, nullptr);
}

}  // namespace
}  // namespace mirelo
