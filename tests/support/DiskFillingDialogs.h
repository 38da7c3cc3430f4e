#pragma once

// The window tests' dialogs, with a disk that fills up the moment a file is
// chosen in an open dialog: from then on, until `full` is reset, every write
// of the process past the first bytes of a file fails in the kernel
// (FileSizeLimit), as on a full disk.  What is written before the choice
// (the picture of the pop-up menu that led to the dialog) is written as
// usual.
//
//   DiskFillingDialogs& disk = DialogService::installNew<DiskFillingDialogs>();
//   disk.openFileAnswers.push_back(file);
//   ...import it: the folder to remember and the rows meet a full disk...
//   disk.full.reset();

#include "FileSizeLimit.h"
#include "RecordingDialogService.h"

#include <optional>

class DiskFillingDialogs : public RecordingDialogService {
public:
    // The limit that stands for a full disk: smaller than any file the
    // program writes.
    static constexpr rlim_t kFullDisk = 64;

    QString openFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter) override
    {
        QString path = RecordingDialogService::openFileName(parent, caption, folder, filter);
        if (!path.isEmpty())
            full.emplace(kFullDisk);
        return path;
    }

    std::optional<FileSizeLimit> full;
};
