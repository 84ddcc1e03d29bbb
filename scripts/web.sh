#!/usr/bin/env bash
# Sets up, builds and serves the game for a web browser on 127.0.0.1 (port PORT, default 8080).
#   bash scripts/web.sh            then open the address it prints
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/web-setup.sh
bash scripts/web-build.sh
PORT=${PORT:-8080}
echo "bonefield in the browser: http://127.0.0.1:$PORT/bonefield.html  (Ctrl-C stops the server)"
exec python3 -m http.server "$PORT" --bind 127.0.0.1 --directory "${WEB_DIR:-build-web}/app"
