#ifndef PINGWELL_LIST_DROP_TARGET_H
#define PINGWELL_LIST_DROP_TARGET_H

// The list view's OLE drop target: accepts offered text and hands what is
// dropped to the view.
#include <ole2.h>

#include <string>

class CListView;

class CListDropTarget : public IDropTarget {
public:
    explicit CListDropTarget(CListView* view) : view_(view) {}
    virtual ~CListDropTarget() {}

    // Registers with the window; 0 when OLE refuses (not initialised).
    int Register(HWND window);
    void Revoke();
    void Detach() { view_ = nullptr; }

    // The text a data object offers as CF_TEXT, read no further than its
    // memory block; 0 when it offers none.
    static int ReadText(IDataObject* data, std::string* text);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override;

private:
    CListView* view_;
    HWND window_ = nullptr;
    LONG references_ = 1;
    int offersText_ = 0;
    int offersFiles_ = 0;
};

#endif
