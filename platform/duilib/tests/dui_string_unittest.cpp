/*
 * Unit tests for the library's value types. They cover CDuiString's UTF-8 assignment, comparisons,
 * formatting and editing, and CStdStringPtrMap's insert, set, find and remove with far more keys
 * than buckets. They also check CEventSource's delegate chain: it calls handlers in order, stops
 * at the first false answer, keeps a given delegate once, and lets a delegate remove itself during
 * its own call.
 */
#include <UIlib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace DuiLib {
namespace {

TEST(DuiStringTest, AssignsNarrowTextAsUtf8) {
  CDuiString text;
  // The three narrow bytes are read as UTF-8 and become the single wide character in the expected
  // text.
  text = "https://example.com/\xE4\xB8\xAD?q=1";
  EXPECT_STREQ(L"https://example.com/\x4E2D?q=1", text.GetData());
  // A null narrow pointer empties the string, and GetData still gives a valid empty text.
  text = static_cast<const char*>(nullptr);
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_STREQ(L"", text.GetData());
}

TEST(DuiStringTest, ComparesFromEitherSide) {
  const CDuiString name(L"closebtn");
  EXPECT_TRUE(name == L"closebtn");
  // The free operator, with the literal on the left, gives the same answer as the member form.
  EXPECT_TRUE(L"closebtn" == name);
  EXPECT_TRUE(L"minbtn" != name);
  EXPECT_EQ(0, name.CompareNoCase(L"CLOSEBTN"));
  EXPECT_TRUE(CDuiString(L"a") < L"b");
}

TEST(DuiStringTest, FormatsAndEdits) {
  CDuiString text;
  // Format returns the number of characters written. "vol=42 (1.50%)" is 14 characters: %.02f
  // gives two decimals and %% gives one percent sign.
  EXPECT_EQ(14, text.Format(L"%s=%u (%.02f%%)", L"vol", 42u, 1.5));
  EXPECT_STREQ(L"vol=42 (1.50%)", text.GetData());
  text += L'!';
  text += CDuiString(L" end");
  EXPECT_STREQ(L"vol=42 (1.50%)! end", text.GetData());
  // Two spaces are replaced: the one before the '(' and the one before "end".
  EXPECT_EQ(2, text.Replace(L" ", L"_"));
  EXPECT_STREQ(L"vol=42_(1.50%)!_end", text.GetData());
  EXPECT_STREQ(L"vol", text.Left(3).GetData());
  EXPECT_STREQ(L"end", text.Right(3).GetData());
  EXPECT_STREQ(L"42", text.Mid(4, 2).GetData());
  // A start index past the end gives an empty string.
  EXPECT_STREQ(L"", text.Mid(100).GetData());
  EXPECT_EQ(3, text.Find(L'='));
  EXPECT_EQ(-1, text.Find(L"zzz"));
  // In "vol=42_(1.50%)!_end", which is 19 characters, the last 'e' sits at index 16.
  EXPECT_EQ(16, text.ReverseFind(L'e'));
  // The source is the string's own buffer, so the append must hold up while the string grows; 19
  // characters become 38.
  text.Append(text.GetData());  // appending itself
  EXPECT_EQ(38, text.GetLength());
  text.Empty();
  EXPECT_TRUE(text.IsEmpty());
}

TEST(StringPtrMapTest, MapsKeysBeyondItsBuckets) {
  // Three buckets hold fifty keys, so each bucket chains many entries.
  CStdStringPtrMap map(3);
  std::vector<int> values(50);
  for (int i = 0; i < 50; ++i) {
    EXPECT_TRUE(map.Insert(std::to_wstring(i).c_str(), &values[i]));
  }
  EXPECT_FALSE(map.Insert(L"7", nullptr));  // present already
  EXPECT_EQ(50, map.GetSize());
  EXPECT_EQ(&values[7], map.Find(L"7"));
  // Set replaces the value and returns the one it replaced.
  EXPECT_EQ(&values[7], map.Set(L"7", &values[8]));
  EXPECT_EQ(&values[8], map.Find(L"7"));
  EXPECT_TRUE(map.Remove(L"7"));
  EXPECT_FALSE(map.Remove(L"7"));
  EXPECT_EQ(nullptr, map.Find(L"7"));
  int keys = 0;
  // GetAt walks the entries by position and gives null past the last, so the count stops at 49
  // after the removal.
  for (int i = 0; map.GetAt(i); ++i) ++keys;
  EXPECT_EQ(49, keys);
  map.RemoveAll();
  EXPECT_EQ(0, map.GetSize());
}

class Listener {
 public:
  bool First(void* param) {
    calls.push_back(1);
    return *static_cast<bool*>(param);
  }
  bool Second(void*) {
    calls.push_back(2);
    return true;
  }
  bool RemovesItself(void*) {
    calls.push_back(3);
    (*source) -= MakeDelegate(this, &Listener::RemovesItself);
    return true;
  }
  std::vector<int> calls;
  CEventSource* source = nullptr;
};

TEST(EventSourceTest, CallsInOrderUntilOneAnswersFalse) {
  CEventSource source;
  Listener listener;
  // A source with no delegates converts to false.
  EXPECT_FALSE(static_cast<bool>(source));
  source += MakeDelegate(&listener, &Listener::First);
  source += MakeDelegate(&listener, &Listener::Second);
  source += MakeDelegate(&listener, &Listener::First);  // the same delegate is kept once
  EXPECT_TRUE(static_cast<bool>(source));
  bool go_on = true;
  // Both handlers answer true, so both run and the call answers true; the duplicate First does not
  // run a second time.
  EXPECT_TRUE(source(&go_on));
  EXPECT_EQ((std::vector<int>{1, 2}), listener.calls);
  go_on = false;
  listener.calls.clear();
  // First answers false, so Second is skipped and the call as a whole answers false.
  EXPECT_FALSE(source(&go_on));
  EXPECT_EQ(std::vector<int>{1}, listener.calls);
}

TEST(EventSourceTest, ADelegateMayRemoveItselfWhileCalled) {
  CEventSource source;
  Listener listener;
  listener.source = &source;
  source += MakeDelegate(&listener, &Listener::RemovesItself);
  source += MakeDelegate(&listener, &Listener::Second);
  EXPECT_TRUE(source(nullptr));
  EXPECT_TRUE(source(nullptr));
  // The self-removing handler (3) runs only on the first call; Second (2) runs on both calls.
  EXPECT_EQ((std::vector<int>{3, 2, 2}), listener.calls);
}

bool StaticHandler(void* param) {
  ++*static_cast<int*>(param);
  return true;
}

TEST(EventSourceTest, TakesPlainFunctions) {
  CEventSource source;
  // Plain function pointers are added and removed like delegates, so the second call finds no
  // handler and the count stays 1.
  source += StaticHandler;
  int count = 0;
  source(&count);
  source -= StaticHandler;
  source(&count);
  EXPECT_EQ(1, count);
}

}  // namespace
}  // namespace DuiLib
