/*
 * Runs the dialog that composes a broadcast and either sends it or previews it locally. Send and
 * Preview take the same path: UpdateData moves the controls into the members, ReadyToSend checks
 * them and keeps them in g_kept, and FillBroadcast builds the record from the members. Send then
 * hands the record to the room host, while Preview closes the dialog and shows the record at each
 * spot its kind names. g_kept outlives the dialogs and fills the members of the next one.
 */
#include "BroadcastDlg.h"


#include <memory>

#include "AfxDdx.h"
#include "AppMessages.h"
#include "BannerPanel.h"
#include "BroadcastDlgRules.h"
#include "ImageBlob.h"
#include "RoomHost.h"
#include "RoomServices.h"
#include "ZuBroadcast.h"
#include "ZuResourceIds.h"

namespace {

enum : UINT { kBlankId = 199, kNoImageFile = 578, kNoType = 577, kImageUnreadable = 584 };

// What the last Send or Preview of the run left, and the folder browsing
// starts in.
struct KeptValues {
    // Mirrors the dialog's fields. A new field must be added here, in the constructor, in
    // SaveLastValues and in DoDataExchange, or it is not carried to the next dialog.
    CString pictureFile, pictureUrl, text, textUrl;
    int sendOnConnect = 0, blink = 0, permanent = 0, nonRectangular = 0;
    int entryTime = 0, exitTime = 0, content = 0, monitor = 0, whatsHot = 0;
};
KeptValues g_kept;

std::string Str(const CString& s) { return std::string((LPCSTR)s); }

}  // namespace

BEGIN_MESSAGE_MAP(CBroadcastDlg, CDialog)
    ON_BN_CLICKED(IDC_BROADCAST_PREVIEW, OnPreview)
    ON_BN_CLICKED(IDC_BROADCAST_BROWSE, OnBrowse)
END_MESSAGE_MAP()

CBroadcastDlg::CBroadcastDlg(CWnd* parent) : CDialog(TemplateId, parent) {
    m_pictureFile = g_kept.pictureFile;
    m_pictureUrl = g_kept.pictureUrl;
    m_text = g_kept.text;
    m_textUrl = g_kept.textUrl;
    m_sendOnConnect = g_kept.sendOnConnect;
    m_blink = g_kept.blink;
    m_permanent = g_kept.permanent;
    m_nonRectangular = g_kept.nonRectangular;
    m_entryTime = g_kept.entryTime;
    m_exitTime = g_kept.exitTime;
    m_content = g_kept.content;
    m_monitor = g_kept.monitor;
    m_whatsHot = g_kept.whatsHot;
}

void CBroadcastDlg::ForgetLastValues() { g_kept = KeptValues(); }

BOOL CBroadcastDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    return TRUE;
}

void CBroadcastDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_BROADCAST_PICTURE_FILE, m_pictureFile);
    DDX_Text(dx, IDC_BROADCAST_PICTURE_URL, m_pictureUrl);
    DDX_Text(dx, IDC_BROADCAST_TEXT, m_text);
    DDX_Text(dx, IDC_BROADCAST_TEXT_URL, m_textUrl);
    DDX_Check(dx, IDC_BROADCAST_SEND_ON_CONNECT, m_sendOnConnect);
    DDX_Check(dx, IDC_BROADCAST_BLINK, m_blink);
    DDX_Check(dx, IDC_BROADCAST_PERMANENT, m_permanent);
    DDX_Check(dx, IDC_BROADCAST_NON_RECTANGULAR, m_nonRectangular);
    DDX_Text(dx, IDC_BROADCAST_ENTRY_TIME, m_entryTime);
    // Each range check directly follows the exchange of its own field, because a failed check puts
    // the focus back on the control exchanged last.
    DDV_MinMaxInt(dx, m_entryTime, 0, kEntryTimeMax);
    DDX_Text(dx, IDC_BROADCAST_EXIT_TIME, m_exitTime);
    DDV_MinMaxInt(dx, m_exitTime, 0, kExitTimeMax);
    DDX_Check(dx, IDC_BROADCAST_ON_CONTENT, m_content);
    DDX_Check(dx, IDC_BROADCAST_ON_MONITOR, m_monitor);
    DDX_Check(dx, IDC_BROADCAST_ON_WHATS_HOT, m_whatsHot);
    // The file name shown last is the one the next dialog starts with.
    g_kept.pictureFile = m_pictureFile;
}

void CBroadcastDlg::CleanText(std::string* text) { CleanBroadcastText(text); }

int CBroadcastDlg::Kind() const { return BroadcastKind(m_whatsHot != 0, m_content != 0, m_monitor != 0); }

void CBroadcastDlg::Info(UINT id) { ZuShowInfoMessage(kBlankId, id, kBlankId); }

void CBroadcastDlg::SaveLastValues() {
    g_kept.pictureFile = m_pictureFile;
    g_kept.pictureUrl = m_pictureUrl;
    g_kept.text = m_text;
    g_kept.textUrl = m_textUrl;
    g_kept.sendOnConnect = m_sendOnConnect;
    g_kept.blink = m_blink;
    g_kept.permanent = m_permanent;
    g_kept.nonRectangular = m_nonRectangular;
    g_kept.entryTime = m_entryTime;
    g_kept.exitTime = m_exitTime;
    g_kept.content = m_content;
    g_kept.monitor = m_monitor;
    g_kept.whatsHot = m_whatsHot;
}

BOOL CBroadcastDlg::FillBroadcast(ZuBroadcast* record) {
    // Loading comes before the first write to the record, so a failure leaves the record
    // untouched. An empty name skips the load and ends in the same message.
    std::unique_ptr<CImageBlob> blob = m_pictureFile.IsEmpty() ? nullptr : LoadImageBlob((LPCSTR)m_pictureFile);
    if (!blob) {
        Info(kImageUnreadable);
        return FALSE;
    }
    record->SetFirstOctets(blob->Length(), blob->Data());
    // Text 1 is the message's link, 2 the message and 3 the picture's link; OnPreview reads text 3
    // back for the banner.
    record->SetText(1, Str(m_textUrl));
    record->SetText(2, Str(m_text));
    record->SetText(3, Str(m_pictureUrl));
    BroadcastChoices choices;
    choices.whatsHot = m_whatsHot != 0;
    choices.content = m_content != 0;
    choices.monitor = m_monitor != 0;
    choices.nonRectangular = m_nonRectangular != 0;
    choices.blink = m_blink != 0;
    choices.permanent = m_permanent != 0;
    choices.entryTime = m_entryTime;
    choices.exitTime = m_exitTime;
    std::uint16_t numbers[9];
    BroadcastNumbers(choices, numbers);
    // The record counts from 1, the array from 0. Zeros are left out, except numbers 4 (blink) and
    // 5 (permanence), which are always written. What's Hot plus monitor with an exit time of 30
    // writes 1 = 5, 4 = 0, 5 = 1 and 9 = 30.
    for (int n = 1; n <= 9; ++n)
        if (numbers[n - 1] || n == 4 || n == 5) record->SetNumber(n, numbers[n - 1]);
    return TRUE;
}

void CBroadcastDlg::OnOK() {
    // A time out of range stops here and the dialog stays open.
    if (!UpdateData(TRUE)) return;
    std::string text = Str(m_text), textUrl = Str(m_textUrl), pictureUrl = Str(m_pictureUrl);
    CleanText(&text);
    CleanText(&textUrl);
    CleanText(&pictureUrl);
    // The cleaned texts go back into the members because FillBroadcast and SaveLastValues read
    // them there, so the next dialog also opens with the cleaned form.
    m_text = text.c_str();
    m_textUrl = textUrl.c_str();
    m_pictureUrl = pictureUrl.c_str();
    ZuBroadcast record;
    if (!ReadyToSend(&record)) return;
    // The room's place: the client's own, or the one a test stands up.
    CRoomPlace* place = RoomPlace();
    const bool flag = m_sendOnConnect != 0;
    CRoomHost* host = ZuRoomHost();
    // No host counts as a failed send, so past the test below host cannot be null.
    const int result = host ? host->SendBroadcast(place, record, &flag) : 2;
    if (result != 0) {
        // Not signed on: the user hears of it and may try again.
        ZuShowMessage(kBlankId, IDS_SERVER_CONNECTION_PROBLEM_PLEASE_TRY);
        return;
    }
    // Only a successful send ends a running preview and closes the dialog; after a failure the
    // entries remain for another try.
    host->EndBroadcastPreview();
    EndDialog(IDOK);
}

// What Send and Preview both ask first: a picture, a kind, and a record
// made of the fields; the values are kept for the next opening either way.
BOOL CBroadcastDlg::ReadyToSend(ZuBroadcast* record) {
    if (m_pictureFile.IsEmpty()) {
        Info(kNoImageFile);
        return FALSE;
    }
    // Comes before the kind check, so a dialog refused for having no box checked still keeps its
    // values. One refused for having no picture has kept just the file name, through
    // DoDataExchange.
    SaveLastValues();
    if (!Kind()) {
        Info(kNoType);
        return FALSE;
    }
    return FillBroadcast(record);
}

void CBroadcastDlg::OnPreview() {
    if (!UpdateData(TRUE)) return;
    ZuBroadcast record;
    if (!ReadyToSend(&record)) return;
    // Cannot be 0 here, since ReadyToSend refuses a dialog without a kind.
    const int kind = record.GetNumber(1);
    CRoomHost* host = ZuRoomHost();
    // The dialog closes before the previews start. This only ends its modal loop, so the members
    // can still be read below.
    EndDialog(IDOK);
    if (!host) return;
    // The three tests are independent, as a kind may show in two places: 5 in the tab and the
    // banner, 6 as promo and banner.
    if (KindShowsPromo(kind)) host->PreviewPromo(Str(m_pictureFile), record);
    if (KindShowsInTab(kind)) {
        std::string text = Str(m_text), textUrl = Str(m_textUrl), pictureUrl = Str(m_pictureUrl);
        CleanText(&text);
        CleanText(&textUrl);
        CleanText(&pictureUrl);
        host->PreviewInTab(pictureUrl, record.GetFirstOctets(), textUrl, text, record.GetNumber(9));
    }
    if (KindShowsBanner(kind)) {
        if (CBannerPanel* banner = host->GetBannerPanel()) {
            const TmyOctets& picture = record.GetFirstOctets();
            // Number 9 is the exit time in seconds; 0 still shows the banner for one second, the
            // shortest period the panel's timer uses.
            banner->Preview(record.GetText(3), picture.Data(), picture.Length(), record.GetNumber(9));
        }
    }
}

void CBroadcastDlg::OnCancel() {
    // Preview closes its own dialog, so one started from an earlier dialog may still be running
    // when this one is cancelled.
    if (CRoomHost* host = ZuRoomHost()) host->EndBroadcastPreview();
    EndDialog(IDCANCEL);
}

void CBroadcastDlg::OnBrowse() {
    // The picture browser on the folder of the last pick; that folder is
    // kept in memory only, the settings file is not written.
    std::string path;
    CRoomHost* host = ZuRoomHost();
    if (!host || !host->ChooseBroadcastPicture(this, &path)) return;
    // Only the control changes here; m_pictureFile follows at the next UpdateData(TRUE). Without a
    // host or a choice the field keeps its text.
    SetDlgItemText(IDC_BROADCAST_PICTURE_FILE, path.c_str());
}
