@echo off
rem Runs the test programs of this folder against the Accuracy.exe beside
rem them and writes report.txt here; "run-tests.cmd /nopause" ends without
rem waiting for a key. Needs no administrator rights, changes
rem no setting and writes only into this folder: report.txt and work\ (each
rem program's output, its exit code and the tests' temporary files).
setlocal EnableExtensions
cd /d "%~dp0"
if not exist work mkdir work
set "TEMP=%CD%\work"
set "TMP=%CD%\work"
set "ACCURACY_VECTORS=vectors"
rem The monkey's walk: 500 steps unless E2E_MONKEY_STEPS says otherwise.
if not defined E2E_MONKEY_STEPS set "E2E_MONKEY_STEPS=500"
echo Accuracy test kit: it takes a few minutes. Please leave the mouse and the
echo keyboard alone until it ends: the tests press keys in the calculator.
echo.
if not exist kit_report.exe (
  echo kit_report.exe is missing: unpack the whole zip into one folder first.
  goto end
)
kit_report.exe facts > report.txt
set "PROGRAMS="
call :run core_tests
call :run accuracy_e2e --accuracy-exe=Accuracy.exe --broken-exe=AccuracyBrokenForm.exe --work-dir=work
call :run accuracy_monkey --accuracy-exe=Accuracy.exe --work-dir=work --monkey-seed=20261215 --monkey-steps=%E2E_MONKEY_STEPS%
call :run fault_injection_e2e --accuracy-exe=Accuracy.exe --faults-exe=AccuracyFaults.exe --work-dir=work
call :run fault_injection_in_process_e2e
call :run handle_balance_e2e
call :run form_dpi_e2e
kit_report.exe summary work %PROGRAMS% >> report.txt
echo.
echo The report is %CD%\report.txt.
:end
rem The window stays open until a key is pressed, unless told otherwise.
rem (No pipe and no "for /f" on a command here: Wine's cmd gives their
rem temporary file's path to the shell unquoted, which breaks in a folder
rem whose path has a space.)
if /i not "%~1"=="/nopause" pause
endlocal
exit /b 0

rem :run NAME [ARGUMENTS]: runs NAME.exe, at most 20 minutes, its output
rem into work\NAME.log and its exit code into work\NAME.exit; the window's
rem layout is checked at the primary monitor's density (E2E_EXPECT_DPI).
:run
set "PROGRAMS=%PROGRAMS% %1"
echo Running %1 ...
kit_report.exe run work 20 %*
exit /b 0
