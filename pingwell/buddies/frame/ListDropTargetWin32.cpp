/*
 * Implements the COM side of OLE drag and drop for a list view. DragEnter records whether the
 * object offers text or, failing that, files; DragOver answers from these two flags as the mouse
 * moves, and Drop or DragLeave clears them. The view is borrowed, and once it is detached each
 * drag gets no effect. The reference count starts at one for the creator, and the object deletes
 * itself when the last reference goes.
 */
#include "ListDropTarget.h"

#include <cstring>

#include "AfxFileDrop.h"
#include "ListView.h"

int CListDropTarget::Register(HWND window) {
    if (FAILED(::RegisterDragDrop(window, this))) return 0;
    // Stored only after success, so Revoke never touches a registration this object did not make.
    window_ = window;
    return 1;
}

void CListDropTarget::Revoke() {
    if (window_) ::RevokeDragDrop(window_);
    // Makes a second Revoke do nothing, as when the window is destroyed before the view object.
    window_ = nullptr;
}

int CListDropTarget::ReadText(IDataObject* data, std::string* text) {
    FORMATETC format = {CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium = {};
    if (!data || FAILED(data->GetData(&format, &medium))) return 0;
    int ok = 0;
    if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) {
        SIZE_T size = ::GlobalSize(medium.hGlobal);
        const char* bytes = static_cast<const char*>(::GlobalLock(medium.hGlobal));
        if (bytes) {
            // A text without its terminating zero ends with its block.
            const void* end = std::memchr(bytes, 0, size);
            // The block can be larger than its text: 16 bytes holding "to:ann" and a zero give
            // length 6, and without any zero all 16 are taken.
            SIZE_T length = end ? static_cast<SIZE_T>(static_cast<const char*>(end) - bytes) : size;
            text->assign(bytes, length);
            ::GlobalUnlock(medium.hGlobal);
            ok = 1;
        }
    }
    ::ReleaseStgMedium(&medium);
    return ok;
}

HRESULT CListDropTarget::QueryInterface(REFIID riid, void** object) {
    if (!object) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropTarget)) {
        *object = static_cast<IDropTarget*>(this);
        // The caller receives a reference of its own and has to release it.
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG CListDropTarget::AddRef() { return static_cast<ULONG>(::InterlockedIncrement(&references_)); }

ULONG CListDropTarget::Release() {
    LONG left = ::InterlockedDecrement(&references_);
    if (left == 0) delete this;
    // Returns the local copy, because references_ is gone once the object has deleted itself.
    return static_cast<ULONG>(left);
}

HRESULT CListDropTarget::DragEnter(IDataObject* data, DWORD keys, POINTL, DWORD* effect) {
    FORMATETC format = {CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    offersText_ = data && data->QueryGetData(&format) == S_OK;
    // Text wins when both are offered, so at most one flag is set and Drop need clear only the one
    // it acted on.
    offersFiles_ = !offersText_ && CAfxFileDrop::Offers(data);
    // DragOver ignores the position, so an empty point will do.
    return DragOver(keys, POINTL{}, effect);
}

HRESULT CListDropTarget::DragOver(DWORD keys, POINTL, DWORD* effect) {
    if (offersFiles_)
        *effect = view_ ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    else
        *effect = offersText_ && view_ ? CListView::DropEffect(keys) : DROPEFFECT_NONE;
    return S_OK;
}

HRESULT CListDropTarget::DragLeave() {
    offersText_ = 0;
    offersFiles_ = 0;
    return S_OK;
}

HRESULT CListDropTarget::Drop(IDataObject* data, DWORD keys, POINTL, DWORD* effect) {
    if (offersFiles_) {
        // Files from the shell: only the first name is read.
        *effect = view_ && CAfxFileDrop::Take(data, [](HDROP drop) {
            char name[MAX_PATH] = "";
            ::DragQueryFileA(drop, 0, name, sizeof(name));
        }) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
        offersFiles_ = 0;
        return S_OK;
    }
    *effect = view_ ? CListView::DropEffect(keys) : DROPEFFECT_NONE;
    std::string text;
    if (view_ && *effect != DROPEFFECT_NONE && ReadText(data, &text)) view_->DropText(text);
    offersText_ = 0;
    return S_OK;
}
