#!/usr/bin/env bash
# Sets up and builds the browser build, then plays it in headless Chromium (tests/web): the
# splash, the loading screen and the game scene, the keyboard digging into the pit, the save in
# the browser's storage and its restore after a reload. Pictures go to build-web/test-shots/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/web-setup.sh
bash scripts/web-build.sh
# playwright-core drives the machine's own Chromium; it downloads no browser.
(cd tests/web && npm ci --no-audit --no-fund --silent)
start=$SECONDS
node tests/web/browser-test.mjs "${WEB_DIR:-build-web}/app" "${WEB_DIR:-build-web}/test-shots"
echo "web-test: the browser test passed in $((SECONDS - start)) s"
