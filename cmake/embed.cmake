# Writes OUTPUT: a C++ source defining the embedded ROM set bytes, the
# contents of INPUT, or an empty slot when INPUT is empty.
if(INPUT)
  file(READ ${INPUT} hex HEX)
  string(LENGTH "${hex}" hexlen)
  math(EXPR n "${hexlen} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," body "${hex}")
else()
  set(n 0)
  set(body "0")
endif()
file(WRITE ${OUTPUT}.tmp
"// Generated at build time: the embedded ROM set archive.\n#include <cstddef>\n#include <cstdint>\nnamespace vantor::assets {\nextern const std::uint8_t kEmbeddedRomSet[];\nextern const std::size_t kEmbeddedRomSetSize;\nconst std::uint8_t kEmbeddedRomSet[] = {${body}};\nconst std::size_t kEmbeddedRomSetSize = ${n};\n}\n")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
