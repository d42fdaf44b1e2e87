#pragma once
// billora-station lab: the classroom lab's shared data folder
// (engine/shell/lab_layout.h), made as root.

#include <string>

namespace billora {

// Makes the teachers' group when the system has none of that name, then the
// lab's folders under `data_root` (UTF-8, absolute). An error message, or
// empty on success.
std::string SetUpLab(const std::string& data_root,
                     const std::string& teachers_group);

}  // namespace billora
