# cmake -DSITE=... -DTEMPLATE=.../sw.js -P web_sw.cmake: writes SITE/sw.js
# from TEMPLATE with @FILES@ replaced by the files it caches (this list)
# and @VERSION@ by a digest of their contents.
set(files index.html index.js index.wasm worklet.js manifest.webmanifest favicon.ico
    icons/vantor-192.png icons/vantor-512.png icons/vantor-maskable-512.png)
set(all "")
set(FILES "")
foreach(f IN LISTS files)
  if(NOT EXISTS ${SITE}/${f})
    message(FATAL_ERROR "the page has no ${f}")
  endif()
  file(SHA256 ${SITE}/${f} h)
  string(APPEND all "${f} ${h}\n")
  string(APPEND FILES "  '${f}',\n")
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING ${version} 0 16 VERSION)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
