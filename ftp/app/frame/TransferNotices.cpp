#include "ftp/app/frame/TransferNotices.h"

CTransferNotices::CTransferNotices(QWidget* mainWindow)
    : player_(platform::MakeDesktopSoundPlayer()),
      window_(mainWindow),
      notifier_(window_, *player_),
      history_(mainWindow, opener_, prompter_),
      receiver_(notifier_, opener_, history_) {}

// A sound still playing when the program ends stops with it.
CTransferNotices::~CTransferNotices() { player_->StopAll(); }
