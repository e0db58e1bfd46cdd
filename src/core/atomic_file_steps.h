#pragma once

#include <functional>
#include <string>

namespace tilvane {

// The rename that puts committed files in place and puts old ones back:
// renameat2 with its flags (0, RENAME_EXCHANGE, RENAME_NOREPLACE), 0 on
// success or -1 with errno set. Tests replace it to make one step fail as a
// busy mount or a sticky folder would, or to refuse the exchange as some
// file systems do; an empty one restores the system's.
using RenameStep =
    std::function<int(const std::string& from, const std::string& to, unsigned int flags)>;
void SetRenameStepForTesting(RenameStep step);

// The hard link that keeps an old file under a second name where the exchange
// is refused: link(2), 0 or -1 with errno set. Tests replace it to stand for a
// file system without links; an empty one restores the system's.
using LinkStep = std::function<int(const std::string& existing, const std::string& name)>;
void SetLinkStepForTesting(LinkStep step);

}  // namespace tilvane
