# A package signed by the build (sign setting, osslsigncode with a self-made
# certificate): quorvix test, list and extract read it clean, and the stub
# installs it under AUTO with exit code 0.
source "$(dirname "$0")/install_lib.sh"

command -v osslsigncode >/dev/null || fail "osslsigncode is missing (scripts/setup.sh)"
openssl req -x509 -newkey rsa:2048 -keyout "$E2E_OUT/key.pem" -out "$E2E_OUT/cert.pem" -days 2 -nodes \
  -subj "/CN=Quorvix Test" >/dev/null 2>&1 || fail "openssl could not make a certificate"

PACKAGE_TOP="sign = \"osslsigncode sign -certs $E2E_OUT/cert.pem -key $E2E_OUT/key.pem -n Signed -in {in} -out {out}\"" \
  make_install_package signed 'ProductName = "Signed test"
DefaultDir = "C:\\qxsigned"'

"$QUORVIX" info "$E2E_OUT/signed.exe" >"$E2E_OUT/info.txt" || fail "quorvix info failed"
grep -q '^signed  *yes, certificate table at offset [0-9]*, [0-9]* bytes' "$E2E_OUT/info.txt" ||
  fail "info does not say the package is signed: $(grep signed "$E2E_OUT/info.txt")"
osslsigncode verify -CAfile "$E2E_OUT/cert.pem" -in "$E2E_OUT/signed.exe" >"$E2E_OUT/verify.txt" 2>&1 ||
  fail "the signature does not verify: $(tail -3 "$E2E_OUT/verify.txt")"
"$QUORVIX" test "$E2E_OUT/signed.exe" >"$E2E_OUT/test.txt" 2>&1 || fail "quorvix test: $(cat "$E2E_OUT/test.txt")"
grep -q '^3 files ok, 0 faults$' "$E2E_OUT/test.txt" || fail "quorvix test: $(tail -1 "$E2E_OUT/test.txt")"
"$QUORVIX" list "$E2E_OUT/signed.exe" >"$E2E_OUT/list.txt" 2>&1 || fail "quorvix list: $(tail -2 "$E2E_OUT/list.txt")"
"$QUORVIX" extract "$E2E_OUT/signed.exe" -o "$E2E_OUT/extracted" >"$E2E_OUT/extract.txt" 2>&1 ||
  fail "quorvix extract: $(tail -2 "$E2E_OUT/extract.txt")"
expect_installed signed "$E2E_OUT/extracted"
log "ok: signed package reads back clean natively"

run_to_end "$E2E_OUT/signed.exe" 60 /auto
expect_eq "$EXIT_CODE" 0 "exit code of the signed package"
expect_installed signed "$DRIVE_C/qxsigned"
