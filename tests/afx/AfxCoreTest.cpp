// Text, collections, files and drawing: the framework pieces that need no
// window of their own.
#include <string>

#include "AfxTestIds.h"
#include "AfxTestSupport.h"

namespace {

TEST(CStringTest, FormatsLoadsAndEdits) {
    CString s;
    s.Format("%d-%s-%05.1f", 12, "ab", 3.25);
    // 3.25 is exact in binary, so %05.1f meets a true tie; the expected digit is the even one,
    // giving 3.2, padded with zeros to five characters. Left(10) plus the one character at 10
    // rebuilds the 11-character text.
    EXPECT_STREQ("12-ab-003.2", s.Left(10) + s.Mid(10, 1));
    CString big;
    big.Format("%s", std::string(5000, 'x').c_str());
    EXPECT_EQ(5000, big.GetLength());

    EXPECT_TRUE(s.LoadString(IDS_GREETING));
    EXPECT_STREQ("Hello from the string table", s);
    // A missing identifier empties the string instead of leaving the greeting in it.
    EXPECT_FALSE(s.LoadString(9999));
    EXPECT_TRUE(s.IsEmpty());
    s.Format(IDS_FORMAT, 3, "list");
    EXPECT_STREQ("3 items in list", s);

    CString t("  Mixed Case  ");
    t.TrimLeft();
    t.TrimRight();
    EXPECT_STREQ("Mixed Case", t);
    t.MakeUpper();
    EXPECT_STREQ("MIXED CASE", t);
    EXPECT_EQ(0, t.CompareNoCase("mixed case"));
    // In MIXED CASE the C stands at index 6 and the last A at 7; a search without a match gives
    // -1.
    EXPECT_EQ(6, t.Find("CASE"));
    EXPECT_EQ(-1, t.Find('Z'));
    EXPECT_EQ(7, t.ReverseFind('A'));
    EXPECT_STREQ("CASE", t.Right(4));
    EXPECT_STREQ("", t.Mid(50));
    EXPECT_STREQ("MIXED", t.Left(5));
    // The search is case-sensitive and returns the number of replacements, here the E of each
    // word.
    EXPECT_EQ(2, t.Replace("E", "ee"));
    EXPECT_STREQ("MIXeeD CASee", t);

    char* buffer = t.GetBuffer(40);
    lstrcpyA(buffer, "rewritten");
    // Writing through the pointer does not touch the stored length; ReleaseBuffer counts up to the
    // NUL and finds 9.
    t.ReleaseBuffer();
    EXPECT_EQ(9, t.GetLength());
    EXPECT_TRUE(CString("a") + "b" + 'c' == "abc");
}

TEST(CollectionsTest, ListsArraysAndMapsKeepTheirOrderAndEntries) {
    CPtrList list;
    int a = 1, b = 2, c = 3;
    list.AddTail(&b);
    list.AddHead(&a);
    POSITION last = list.AddTail(&c);
    EXPECT_EQ(3, list.GetCount());
    POSITION pos = list.GetHeadPosition();
    EXPECT_EQ(&a, list.GetNext(pos));
    EXPECT_EQ(&b, list.GetNext(pos));
    EXPECT_EQ(&c, list.GetNext(pos));
    EXPECT_EQ(nullptr, pos);
    // The position kept for c stays valid while b is taken out, so b goes back in front of it and
    // the order is a, b, c again.
    list.RemoveAt(list.Find(&b));
    list.InsertBefore(last, &b);
    EXPECT_EQ(&b, list.GetAt(list.FindIndex(1)));
    EXPECT_EQ(&a, list.RemoveHead());
    EXPECT_EQ(&c, list.RemoveTail());
    EXPECT_EQ(1, list.GetCount());

    CStringArray words;
    words.Add("zeta");
    words.Add("alpha");
    words.InsertAt(1, "mid");
    words.RemoveAt(0);
    ASSERT_EQ(2, words.GetSize());
    EXPECT_STREQ("mid", words[0]);
    words.RemoveAt(5);  // out of range: nothing happens
    EXPECT_EQ(2, words.GetSize());

    CMapStringToPtr map;
    map.SetAt("one", &a);
    map.SetAt("two", &b);
    // Indexing with a known key replaces its value, so the walk below still meets two entries.
    map["one"] = &c;
    void* found = nullptr;
    EXPECT_TRUE(map.Lookup("one", found));
    EXPECT_EQ(&c, found);
    EXPECT_FALSE(map.Lookup("three", found));
    int walked = 0;
    for (POSITION p = map.GetStartPosition(); p;) {
        CString key;
        void* value;
        map.GetNextAssoc(p, key, value);
        ++walked;
    }
    EXPECT_EQ(2, walked);
    EXPECT_TRUE(map.RemoveKey("two"));
    EXPECT_FALSE(map.RemoveKey("two"));
}

class FileTest : public testing::Test {
protected:
    void SetUp() override {
        char dir[MAX_PATH];
        ::GetTempPathA(MAX_PATH, dir);
        // The process identifier keeps test runs side by side from sharing a file.
        path.Format("%safx-file-%lu.txt", dir, ::GetCurrentProcessId());
    }
    // Each test has to start without the file; OpenFailuresTellTheirCause expects it to be
    // missing.
    void TearDown() override { CFile::Remove(path); }
    CString path;
};

TEST_F(FileTest, TextFileWritesCrLfAndReadsLinesBack) {
    CStdioFile out;
    ASSERT_TRUE(out.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText));
    EXPECT_TRUE(out.WriteString("first\tline\n"));
    EXPECT_TRUE(out.WriteString("second\nunterminated"));
    out.Close();

    CFile raw;
    ASSERT_TRUE(raw.Open(path, CFile::modeRead));
    char bytes[64] = {};
    UINT got = raw.Read(bytes, sizeof bytes);
    // Read without text mode, the bytes show a CR put before each LF and nothing added after the
    // last text.
    EXPECT_EQ(std::string("first\tline\r\nsecond\r\nunterminated"), std::string(bytes, got));
    raw.Close();

    CStdioFile in;
    ASSERT_TRUE(in.Open(path, CFile::modeReadWrite | CFile::typeText));
    char line[8];
    // Eight bytes hold seven characters and the NUL, so the first piece ends after the l of line.
    ASSERT_NE(nullptr, in.ReadString(line, sizeof line));
    EXPECT_STREQ("first\tl", line);  // a long line comes in pieces
    CString rest;
    EXPECT_TRUE(in.ReadString(rest));
    EXPECT_STREQ("ine", rest);
    EXPECT_TRUE(in.ReadString(rest));
    EXPECT_STREQ("second", rest);
    EXPECT_TRUE(in.ReadString(rest));
    EXPECT_STREQ("unterminated", rest);
    EXPECT_FALSE(in.ReadString(rest));

    // Emptied and rewritten in place.
    EXPECT_TRUE(in.SetLength(0));
    // The reads left the position at the old end; writing must start at offset 0 for the file to
    // be six bytes long.
    in.SeekToBegin();
    EXPECT_TRUE(in.WriteString("only\n"));
    in.Close();
    ASSERT_TRUE(raw.Open(path, CFile::modeRead));
    EXPECT_EQ(6u, raw.GetLength());
}

TEST_F(FileTest, OpenFailuresTellTheirCause) {
    CFileException error;
    CFile file;
    EXPECT_FALSE(file.Open(path, CFile::modeRead, &error));
    EXPECT_EQ(CFileException::fileNotFound, error.m_cause);
    CStdioFile text;
    // Creating makes the file but not its folders, so a missing folder is a bad path rather than a
    // missing file.
    EXPECT_FALSE(text.Open("Q:\\no\\such\\folder\\x.txt", CFile::modeCreate | CFile::modeReadWrite, &error));
    EXPECT_EQ(CFileException::badPath, error.m_cause);
    EXPECT_FALSE(text.IsOpen());
}

TEST(GdiTest, MemoryDcDrawsIntoABitmapWithSelectedObjects) {
    CClientDC screen(nullptr);
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 40, 20));
    EXPECT_EQ(CSize(40, 20), bitmap.GetBitmapSize());
    CBitmap* oldBitmap = memory.SelectObject(&bitmap);
    ASSERT_NE(nullptr, oldBitmap);

    memory.FillSolidRect(0, 0, 40, 20, RGB(255, 255, 255));
    CBrush red(RGB(255, 0, 0));
    CRect box(10, 5, 20, 15);
    memory.FillRect(&box, &red);
    EXPECT_EQ(RGB(255, 0, 0), memory.GetPixel(12, 7));
    EXPECT_EQ(RGB(255, 255, 255), memory.GetPixel(2, 2));

    CFont font;
    ASSERT_TRUE(font.CreatePointFont(90, "Arial"));
    CFont* oldFont = memory.SelectObject(&font);
    EXPECT_GT(memory.GetTextExtent("Wide text").cx, memory.GetTextExtent("W").cx);
    memory.SelectObject(oldFont);

    CRgn region;
    ASSERT_TRUE(region.CreateEllipticRgn(0, 0, 40, 20));
    EXPECT_TRUE(region.PtInRegion(CPoint(20, 10)));
    EXPECT_FALSE(region.PtInRegion(CPoint(0, 0)));
    // The bitmap is destroyed before the device context, being declared after it, so it has to be
    // selected out first.
    memory.SelectObject(oldBitmap);
}

TEST(GeometryTest, RectanglesPointsAndSizes) {
    CRect r(10, 20, 110, 70);
    EXPECT_EQ(100, r.Width());
    EXPECT_EQ(CPoint(60, 45), r.CenterPoint());
    r.OffsetRect(CPoint(5, 5));
    EXPECT_EQ(CRect(15, 25, 115, 75), r);
    r.DeflateRect(5, 5);
    EXPECT_TRUE(r.PtInRect(CPoint(20, 30)));
    // The rectangle is now (20,30)-(110,70); its left and top edges belong to it, its right and
    // bottom edges do not.
    EXPECT_FALSE(r.PtInRect(CPoint(110, 30)));
    CRect overlap = r & CRect(0, 0, 50, 50);
    EXPECT_EQ(CRect(20, 30, 50, 50), overlap);
    EXPECT_EQ(CSize(3, 4), CPoint(5, 6) - CPoint(2, 2));
    // The packed halves are read as signed words; otherwise -3 would come back as 65533.
    EXPECT_EQ(CPoint(-3, 2), CPoint(MAKELPARAM((WORD)-3, 2)));
}

}  // namespace
