#!/usr/bin/env bash
# The full edition's exam #1 by keyboard with results sent to a record store, run inside
# xvfb-run from record_store.sh:
#   record_store_session.sh PROGRAM DATABASE ENDPOINT PASSWORD SHOT_DIR
# Three answers and End Exam; the store must then hold an answer for every question drawn and
# one outcome, all under the attempt's registration, the outcome with the score sheet's score.
set -euo pipefail
program=$1 db=$2 endpoint=$3 password=$4 shots=$5 edition=pro
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=window_steps.sh
source "$here/window_steps.sh"
program_log="$shots/$edition-program.log"

start_program "$program_log"
begin_exam "Record Walker"
keys 1 alt+n 1 alt+n 1 alt+n
end_exam
read -r registration score < <(sqlite3 -separator ' ' "$history_db" \
    "SELECT attempt_key, score FROM attempt")
log "score sheet: $score/1000, registration $registration"

# The sender works on the program's event loop; the store is asked until all has arrived.
python3 - "$endpoint" "$registration" "$score" <<'PY' || fail "the record store's statements"
import json, sys, time, urllib.parse, urllib.request
endpoint, registration, score = sys.argv[1], sys.argv[2], int(sys.argv[3])
verb = 'http://adlnet.gov/expapi/verbs/'

def statements(**query):
    url, found = endpoint + 'statements?' + urllib.parse.urlencode(dict(query, limit=500)), []
    while url:
        request = urllib.request.Request(url, headers={
            'X-Experience-API-Version': '1.0.3', 'Authorization': 'Basic cmVhZGVyOnJlYWRlcg=='})
        page = json.load(urllib.request.urlopen(request, timeout=10))
        found += page['statements']
        url = page['more'] and urllib.parse.urljoin(endpoint, page['more'])
    return found

deadline = time.monotonic() + 20
while True:
    answered = statements(verb=verb + 'answered', registration=registration)
    outcome = [s for v in ('passed', 'failed')
               for s in statements(verb=verb + v, registration=registration)]
    if (len(answered) >= 116 and outcome) or time.monotonic() > deadline:
        break
    time.sleep(0.5)
every = statements()
problems = []
if len(answered) != 116 or len({s['object']['id'] for s in answered}) != 116:
    problems.append(f"{len(answered)} answered statements for "
                    f"{len({s['object']['id'] for s in answered})} questions, not 116")
if len(outcome) != 1:
    problems.append(f"{len(outcome)} passed or failed statements, not 1")
else:
    result = outcome[0]['result']
    if result['score']['raw'] != score:
        problems.append(f"outcome score {result['score']['raw']}, the score sheet {score}")
    if result['success'] != outcome[0]['verb']['id'].endswith('/passed'):
        problems.append(f"verb {outcome[0]['verb']['id']} with success {result['success']}")
strays = [s['id'] for s in every if s.get('context', {}).get('registration') != registration]
if strays or len(every) != 117:
    problems.append(f"{len(every)} statements in the store, {len(strays)} outside the attempt")
homes = {s['actor']['account']['homePage'] for s in every}
if homes != {'https://centre.example.org/'}:
    problems.append(f"candidate home pages {sorted(homes)}")
for p in problems:
    print('  store:', p)
if not problems:
    print(f"  store ok: 116 answered, {outcome[0]['verb']['id'].rsplit('/', 1)[1]} "
          f"with {score}, one registration")
sys.exit(1 if problems else 0)
PY

# Sent statements leave the outbox; then the Progress window says all went.
for _ in $(seq 50); do
    [[ "$(sqlite3 "$history_db" "SELECT count(*) FROM xapi_outbox")" == 0 ]] && break
    sleep 0.2
done
keys alt+e
gone '^Score Sheet$'
visit_progress

# Quit through the menu, Exit then Yes, with the sender still about.
quit_program() {
    keys alt+e e
    sleep 0.5
    show "$1" '^(Praxilo|Confirmation)$' "$menu"
    keys alt+y
    local code=0
    for _ in $(seq 10); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.2
    done
    if kill -0 "$pid" 2>/dev/null; then
        fail "the program is still running 2 s after Exit and Yes"
        kill "$pid"
    fi
    wait "$pid" || code=$?
    ((code == 0)) || fail "the program ended with code $code"
    pid=
}
quit_program quit-question

# A store that takes the connection and never answers: a statement left queued is sent at the
# next start, the request hangs, and quitting is not held up by it; the statement stays queued.
python3 -u -c '
import socket, sys
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen()
print(s.getsockname()[1]); held = []
while True:
    held.append(s.accept()); print("accepted")
' >"$shots/silent-store.log" &
silent_pid=$!
for _ in $(seq 50); do [[ -s "$shots/silent-store.log" ]] && break; sleep 0.1; done
silent_port=$(head -n 1 "$shots/silent-store.log")
sed -i "s|^endpoint=.*|endpoint=http://127.0.0.1:$silent_port/xAPI/|" \
    "$XDG_CONFIG_HOME/Praxilo/Praxilo.conf"
sqlite3 "$history_db" "INSERT INTO xapi_outbox (statement_id, body) VALUES ('left', '{}')"
start_program "$shots/$edition-program-silent-store.log"
show menu-silent-store '^Praxilo$'
menu=$window
for _ in $(seq 50); do grep -q accepted "$shots/silent-store.log" && break; sleep 0.1; done
grep -q accepted "$shots/silent-store.log" || fail "the queued statement was not sent at start"
quit_program quit-while-sending
kill "$silent_pid"
left=$(sqlite3 "$history_db" "SELECT count(*) FROM xapi_outbox")
[[ "$left" == 1 ]] || fail "$left statements queued after quitting mid-request, not 1"

# Killed while batches are in flight: a backlog of 3000 statements is being sent when the
# program is killed; started again, it sends the rest, and the store holds each one once.
sqlite3 "$history_db" "DELETE FROM xapi_outbox"
sed -i "s|^endpoint=.*|endpoint=$endpoint|" "$XDG_CONFIG_HOME/Praxilo/Praxilo.conf"
backlog=$(python3 - "$history_db" <<'PY'
import json, sqlite3, sys, uuid
registration = str(uuid.uuid4())
db = sqlite3.connect(sys.argv[1])
for n in range(3000):
    db.execute("INSERT INTO xapi_outbox (statement_id, body) VALUES (?, ?)", (sid := str(uuid.uuid4()), json.dumps({
        "id": sid, "timestamp": "2026-12-08T10:00:00.000Z",
        "actor": {"objectType": "Agent", "name": "Backlog",
                  "account": {"homePage": "https://centre.example.org/", "name": "Backlog"}},
        "verb": {"id": "http://adlnet.gov/expapi/verbs/answered", "display": {"en-US": "answered"}},
        "object": {"objectType": "Activity", "id": f"urn:praxilo:bank:test:exam:1:question:{n}"},
        "result": {"response": "A", "success": True, "duration": "PT5S"},
        "context": {"registration": registration}})))
db.commit()
print(registration)
PY
)
start_program "$shots/$edition-program-killed.log"
for _ in $(seq 100); do
    left=$(sqlite3 -cmd ".timeout 2000" "$history_db" "SELECT count(*) FROM xapi_outbox")
    ((left < 3000)) && break
    sleep 0.05
done
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
pid=
log "killed with $left of 3000 statements queued"
((left > 0 && left < 3000)) || fail "the kill did not land mid-backlog ($left queued)"
start_program "$shots/$edition-program-after-kill.log"
show menu-after-kill '^Praxilo$'
menu=$window
for _ in $(seq 150); do
    left=$(sqlite3 -cmd ".timeout 2000" "$history_db" "SELECT count(*) FROM xapi_outbox")
    ((left == 0)) && break
    sleep 0.2
done
((left == 0)) || fail "$left statements still queued 30 s after the restart"
quit_program quit-after-backlog
python3 - "$endpoint" "$backlog" <<'PY' || fail "the backlog in the record store"
import json, sys, urllib.parse, urllib.request
endpoint, registration = sys.argv[1], sys.argv[2]
url, ids = endpoint + 'statements?' + urllib.parse.urlencode(
    # One page: the store's paging in memory can skip statements across pages.
    {'registration': registration, 'limit': 5000}), []
while url:
    request = urllib.request.Request(url, headers={
        'X-Experience-API-Version': '1.0.3', 'Authorization': 'Basic cmVhZGVyOnJlYWRlcg=='})
    page = json.load(urllib.request.urlopen(request, timeout=10))
    ids += [s['id'] for s in page['statements']]
    url = page['more'] and urllib.parse.urljoin(endpoint, page['more'])
print(f"  store: {len(ids)} backlog statements, {len(set(ids))} distinct")
sys.exit(0 if len(ids) == len(set(ids)) == 3000 else 1)
PY

if grep -qF "$password" "$shots"/*.log; then
    fail "the password is in the program's output"
fi
((failures == 0)) || exit 1
log "record store session passed"
