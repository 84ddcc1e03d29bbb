# Sourced by the browser build's scripts: where its libraries live and what Debian's emcc needs.
CACHE=${BF_WEB_CACHE:-$HOME/.cache/bonefield-web}
PREFIX=$CACHE/prefix
# Debian's emcc needs Debian's node modules (acorn) on the path.
export NODE_PATH=/usr/share/nodejs
# And it runs on Debian's Python: a python3 found first on the path may be a version manager's
# shim, which costs a fifth of every emcc call (and a library's configure makes hundreds).
if [ -x /usr/bin/python3 ]; then export EMSDK_PYTHON=${EMSDK_PYTHON:-/usr/bin/python3}; fi
