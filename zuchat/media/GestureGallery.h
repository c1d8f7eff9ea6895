#ifndef ZU_GESTURE_GALLERY_H
#define ZU_GESTURE_GALLERY_H

#include "Afx.h"

#include <string>
#include <vector>

// One gesture file of the folder listed.
struct CGestureEntry {
    CString fileName;     // lower case, without ".zua"
    CString gestureName;  // as read from the file
};

// Who hears that the gallery's selection changed.
class CGestureSelectionReceiver {
public:
    virtual void OnGestureSelectionChanged(bool selected) = 0;

protected:
    ~CGestureSelectionReceiver() = default;
};

// The popup grid of the gestures folder's thumbnails from which the user
// picks a gesture: a click chooses and closes.
class CGestureGallery : public CWnd {
public:
    CGestureGallery();
    ~CGestureGallery() override;

    int Create();
    // Lists the folder again when it differs from the one listed or force is set.
    void SetFolder(const char* folder, int force);
    void ShowAt(const RECT& anchor);

    int GetSelectedName(CString& name) const;
    int GetSelectedFile(CString& file) const;
    void SelectByName(const char* name);
    void ClearSelection();
    int FindFileByName(const char* name, CString& file) const;
    void SetReceiver(CGestureSelectionReceiver* receiver) { m_receiver = receiver; }
    CGestureSelectionReceiver* GetReceiver() const { return m_receiver; }

    int GetColumnCount() const { return m_columns; }
    int GetRowCount() const { return m_rows; }
    // The name the name box shows: the hovered entry's, else the selected one's.
    CString GetShownName() const;

    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnClose();
    LRESULT OnActivateApp(WPARAM active, LPARAM thread);

private:
    void ListFolder();
    void RenderGrid();
    void Reposition();
    void Hide();
    int CellAt(CPoint point) const;
    int EntryAtCell(int cell) const;
    RECT CellRect(int cell) const;
    RECT NameBox() const;
    void SetSelection(int cell);

    std::string m_folder;
    bool m_listed = false;
    std::vector<CGestureEntry> m_entries;
    int m_columns = 4;
    int m_rows = 0;
    std::vector<int> m_cells;  // entry index per cell, -1 for an empty cell
    HBITMAP m_grid = nullptr;
    int m_selected = -1;
    int m_hovered = -1;
    CFont m_font;
    COLORREF m_face = 0;
    RECT m_anchor = {};
    bool m_created = false;
    CGestureSelectionReceiver* m_receiver = nullptr;

    DECLARE_MESSAGE_MAP()
};

#endif
