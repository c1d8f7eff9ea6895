#ifndef AFX_H
#define AFX_H

// The whole framework layer for the programs' windows, dialogs and files.
#include "AfxApp.h"
#include "AfxBars.h"
#include "AfxColl.h"
#include "AfxCtrls.h"
#include "AfxDdx.h"
#include "AfxDialog.h"
#include "AfxDoc.h"
#include "AfxFile.h"
#include "AfxFileDrop.h"
#include "AfxFileDialog.h"
#include "AfxFrame.h"
#include "AfxGdi.h"
#include "AfxMenu.h"
#include "AfxMessageBox.h"
#include "AfxNestedLoops.h"
#include "AfxOtherPrograms.h"
#include "AfxPropSheet.h"
#include "AfxRes.h"
#include "AfxSplitter.h"
#include "AfxString.h"
#include "AfxTypes.h"
#include "AfxWnd.h"

#endif
