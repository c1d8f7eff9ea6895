#ifndef ZUCHAT_AVATAR_GALLERY_DLG_H
#define ZUCHAT_AVATAR_GALLERY_DLG_H

// The avatar gallery: the user picks a picture file from a folder of
// pictures shown at a fixed cell size in a sorted two-row list. In library
// mode it shows one folder (the stock avatars, "a" pictures only); in
// browse mode a drive list and a folder tree choose any folder.
#include <functional>
#include <string>
#include <vector>

#include "Afx.h"
#include "Dib.h"
#include "OutlineList.h"

class CAvatarGalleryDlg;

// One picture of the list: the list box owns it through its item data.
struct CAvatarItem {
    CAvatarItem() : m_picture(1) {}
    CDib m_picture;
    std::string m_name;
};

class CAvatarListBox : public CListBox {
public:
    CAvatarListBox(int cellWidth, int cellHeight, BOOL exactSize, BOOL stock);
    ~CAvatarListBox() override;

    void SetDialog(CAvatarGalleryDlg* dialog) { m_dialog = dialog; }
    // Without one trailing "\".
    void SetFolder(const std::string& folder);
    const std::string& GetFolder() const { return m_folder; }
    const std::string& GetSelectedName() const { return m_selected; }
    int GetCellWidth() const { return m_cellWidth; }
    int GetCellHeight() const { return m_cellHeight; }
    int GetColumns() const { return m_columns; }
    // Reads the folder's pictures into the list, selects the first.
    void Scan();
    // Every item goes.
    void Empty();
    // Sizes the list for its cells; the template's client width gives the
    // number of columns.
    void Layout();
    // The selection changed: it becomes the current file name.
    void OnSelectionChanged();

    // Whether a file of that size and picture size is listed: the rules of
    // the scan, apart from the name.
    static bool Accepts(unsigned long long fileSize, int width, int height, int cellWidth, int cellHeight,
                        BOOL exactSize);

    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override;
    int CompareItem(LPCOMPAREITEMSTRUCT cis) override;
    void DeleteItem(LPDELETEITEMSTRUCT dis) override;

private:
    void ScanPattern(const char* pattern);

    CAvatarGalleryDlg* m_dialog = nullptr;
    int m_cellWidth, m_cellHeight;
    BOOL m_exactSize, m_stock;
    std::string m_folder, m_selected;
    std::vector<CAvatarItem*> m_found;
    int m_columns = 2;
    int m_rows = 2;
};

// A folder of the tree: where it is and its name ("c:" for a drive).
struct CFolderEntry {
    std::string m_parent;
    std::string m_name;
    std::string FullPath() const { return m_parent.empty() ? m_name : m_parent + "\\" + m_name; }
};

class CAvatarFolderTree : public COutlineList {
public:
    ~CAvatarFolderTree() override;
    void SetDialog(CAvatarGalleryDlg* dialog) { m_dialog = dialog; }
    const std::string& GetCurrentFolder() const { return m_current; }
    // Deletes every node and makes the drive the only root; with notify the
    // root becomes the shown folder.
    void SetDrive(char letter, BOOL notify);
    // Expands every ancestor of the path and selects its node.
    void OpenAt(const std::string& path);

    void DrawRow(CDC* dc, RECT* rect, COutlineNode* node) override;
    BOOL OnSelect(int row) override;
    void OnDblClick(COutlineNode* node, int x, int y) override;
    bool IsParentOf(void* object, void* parentObject) override;
    int Compare(void* a, void* b, int sorting) override;
    void OnNodeDeleted(void* object) override;
    void OnExpand(COutlineNode* node) override;
    void OnCollapse(COutlineNode* node) override;

private:
    void ListSubfolders(COutlineNode* node);
    void UpdateExtent();
    COutlineNode* FindPath(const std::string& path) const;
    bool Busy() const;

    CAvatarGalleryDlg* m_dialog = nullptr;
    std::string m_current;
};

class CDriveCombo : public CComboBox {
public:
    void SetDialog(CAvatarGalleryDlg* dialog) { m_dialog = dialog; }
    // The drives the system lists, in its order.
    void Fill(CWnd* dialog);
    // Selects the drive's item without telling anyone.
    void SelectDrive(char letter);
    // Items carry their letter as item data.
    void DrawItem(LPDRAWITEMSTRUCT dis) override;

private:
    CAvatarGalleryDlg* m_dialog = nullptr;
};

class CAvatarGalleryDlg : public CDialog {
public:
    enum { ScanMessage = 0x500 };

    CAvatarGalleryDlg(const std::string& caption, const std::string& folder, BOOL personal, int cellWidth,
                      int cellHeight, BOOL exactSize, CWnd* parent);

    // The list's folder + "\" + the selected name; empty when none.
    std::string GetSelectedPath() const;
    // The list's folder; empty when no file is selected.
    std::string GetSelectedFolder() const;
    BOOL IsLibraryMode() const { return m_libraryMode; }
    BOOL IsBusy() const { return m_busy; }
    const std::string& GetCurrentFolder() const { return m_currentFolder; }

    // The folder made current for a moment: false when it does not exist.
    // Outside library mode the path becomes the one the system reports; it
    // comes back lower-case.
    BOOL NormalizeFolder(std::string& path) const;
    // Raises (or lowers again) the priority around long scans.
    static void SetBoostedPriority(BOOL on);

    // The folder the list shows from now on (label, list, scan).
    void ShowFolder(const std::string& folder);
    void OnDriveChosen(char letter);
    void OnFileSelected(const std::string& name);
    void SetBusy(BOOL busy);
    // The shortened folder text of the label 1040 for a width.
    static std::string FitFolderText(const std::string& path, int width, const std::function<int(const std::string&)>& measure);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnDblClickList();
    void OnSelChangeList();
    void OnSelChangeDrive();
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    LRESULT OnScan(WPARAM, LPARAM);
    void LayoutControls();

    std::string m_caption;
    std::string m_initialFolder, m_checkedFolder, m_currentFolder;
    BOOL m_libraryMode;
    int m_browseWidth = 0;
    BOOL m_picked = FALSE;
    BOOL m_busy = FALSE;
    HCURSOR m_arrow = nullptr, m_wait = nullptr;
    CAvatarFolderTree m_tree;
    CDriveCombo m_drives;
    CAvatarListBox m_list;
    DECLARE_MESSAGE_MAP()
};

#endif
