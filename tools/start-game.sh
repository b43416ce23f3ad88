#!/usr/bin/env bash
# Starts the game so that the terminal shows its code page 866 text: through
# luit when the terminal's character set is another one (UTF-8, most often),
# directly when it is CP866 already or when there is no terminal at all.
set -euo pipefail
game=${1:-build/tyrymbum}
case "$(locale charmap 2>/dev/null || true)" in
CP866 | IBM866 | 866) exec "$game" ;;
esac
if [ -t 0 ] && [ -t 1 ] && command -v luit > /dev/null; then
    exec luit -encoding CP866 "$game"
fi
exec "$game"
