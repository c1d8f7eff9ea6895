/*
 * Lets a window accept files dragged onto it through OLE, and gives each drop's file list to a
 * callback. Register hands a reference-counted Target to OLE; its DragEnter asks Offers whether
 * files are present, DragOver answers with the effect, and Drop reads the list through Take. The
 * Target can outlive its owner because OLE holds its own reference, so Revoke empties the callback
 * before letting go.
 */
#include "AfxFileDrop.h"

#include <utility>

namespace {
FORMATETC FilesFormat() { return FORMATETC{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}; }
}  // namespace

class CAfxFileDrop::Target : public IDropTarget {
public:
    explicit Target(Dropped dropped) : dropped_(std::move(dropped)) {}

    // After this, DragOver answers no effect and Drop hands over nothing, even while OLE still
    // holds the target.
    void Forget() { dropped_ = nullptr; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (!object) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropTarget)) {
            *object = static_cast<IDropTarget*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = ::InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
        // The formats are asked once per drag; DragOver, called again and again, reuses the
        // answer.
        offers_ = Offers(data);
        return DragOver(0, POINTL{}, effect);
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override {
        if (effect) *effect = offers_ && dropped_ ? DROPEFFECT_COPY : DROPEFFECT_NONE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override {
        offers_ = false;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
        offers_ = false;
        // The call may close the window: the target is kept until it returns.
        AddRef();
        const bool taken = dropped_ && Take(data, dropped_);
        if (effect) *effect = taken ? DROPEFFECT_COPY : DROPEFFECT_NONE;
        Release();
        return S_OK;
    }

private:
    virtual ~Target() = default;
    Dropped dropped_;
    // Starts at one for the creator, whose Release in Register or Revoke gives that reference up.
    LONG references_ = 1;
    bool offers_ = false;
};

bool CAfxFileDrop::Offers(IDataObject* data) {
    FORMATETC format = FilesFormat();
    return data && data->QueryGetData(&format) == S_OK;
}

bool CAfxFileDrop::Take(IDataObject* data, const Dropped& dropped) {
    FORMATETC format = FilesFormat();
    STGMEDIUM medium = {};
    if (!data || FAILED(data->GetData(&format, &medium))) return false;
    // GetData succeeded, so the medium is released below even when it turns out not to hold a
    // memory handle.
    const bool files = medium.tymed == TYMED_HGLOBAL && medium.hGlobal;
    // A copy of the drop's own: the handler may end anything meanwhile.
    if (files) {
        Dropped call = dropped;
        call(static_cast<HDROP>(medium.hGlobal));
    }
    ::ReleaseStgMedium(&medium);
    return files;
}

CAfxFileDrop::~CAfxFileDrop() { Revoke(); }

BOOL CAfxFileDrop::Register(HWND window, Dropped dropped) {
    // An earlier registration goes first, since OLE refuses a second target for the same window.
    Revoke();
    Target* target = new Target(std::move(dropped));
    if (!window || FAILED(::RegisterDragDrop(window, target))) {
        target->Forget();
        target->Release();
        return FALSE;
    }
    target_ = target;
    window_ = window;
    return TRUE;
}

void CAfxFileDrop::Revoke() {
    if (!target_) return;
    target_->Forget();
    // RevokeDragDrop needs a live window; the reference held here is released either way.
    if (::IsWindow(window_)) ::RevokeDragDrop(window_);
    target_->Release();
    target_ = nullptr;
    window_ = nullptr;
}
