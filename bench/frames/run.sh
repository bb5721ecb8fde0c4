#!/usr/bin/env bash
# The frame benchmark of the window back end on a small machine: two cores (CORES, default
# 12,13, held under /tmp/caseroll-frames.lock so two runs never measure at once), SDL's
# software renderer, a 540 x 960 window under Xvfb, three runs of every scene.
#   bash bench/frames/run.sh [--scene NAME ...] [--runs N] [--shots DIR]
# BUILD names the build folder (default build/ beside bench/).
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build="${BUILD:-$root/build}"
export SDL_RENDER_DRIVER=software
# No sound card under Xvfb; the dummy device still runs the mixer as a real one would.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
exec flock /tmp/caseroll-frames.lock taskset -c "${CORES:-12,13}" \
  xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bench/frames/bench_frames" "$@"
