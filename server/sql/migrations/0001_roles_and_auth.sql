-- Roles the gateway switches to per request, and the caller's identity from the verified token.
-- The gateway logs in as `authenticator` (given LOGIN and a password where it is deployed) and runs each
-- request inside a transaction after SET LOCAL ROLE anon|authenticated and
-- set_config('request.jwt.claims', <verified claims JSON>, true).
DO $$
BEGIN
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'anon') THEN
        CREATE ROLE anon NOLOGIN NOINHERIT;
    END IF;
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'authenticated') THEN
        CREATE ROLE authenticated NOLOGIN NOINHERIT;
    END IF;
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'authenticator') THEN
        CREATE ROLE authenticator NOLOGIN NOINHERIT;
    END IF;
END
$$;
GRANT anon, authenticated TO authenticator;
-- A request that runs away is cut off, and the gateway's names resolve in the schema it serves.
ALTER ROLE authenticator SET statement_timeout = '10s';
ALTER ROLE authenticator SET search_path = public, pg_temp;

-- Nothing is callable or creatable by default; every grant below is explicit.
REVOKE CREATE ON SCHEMA public FROM PUBLIC;
ALTER DEFAULT PRIVILEGES REVOKE EXECUTE ON FUNCTIONS FROM PUBLIC;
GRANT USAGE ON SCHEMA public TO anon, authenticated;

CREATE SCHEMA auth;
GRANT USAGE ON SCHEMA auth TO anon, authenticated;

-- Accounts of the identity service. Only the server's own code writes them.
CREATE TABLE auth.users (
    id uuid PRIMARY KEY DEFAULT gen_random_uuid(),
    email text CHECK (email IS NULL OR char_length(email) <= 320),
    created_at timestamptz NOT NULL DEFAULT now()
);
ALTER TABLE auth.users ENABLE ROW LEVEL SECURITY;

-- The verified caller, or null for an anonymous request (no claims, or none with a `sub`). A `sub` that is
-- not a UUID fails the statement.
CREATE FUNCTION auth.uid() RETURNS uuid
    LANGUAGE sql STABLE
    SET search_path = pg_catalog, pg_temp
AS $$
    SELECT nullif(nullif(current_setting('request.jwt.claims', true), '')::json->>'sub', '')::uuid
$$;
GRANT EXECUTE ON FUNCTION auth.uid() TO anon, authenticated;

-- Helpers that policies and procedures share; not reachable as remote procedures.
CREATE SCHEMA private;
GRANT USAGE ON SCHEMA private TO anon, authenticated;

-- The signed-in caller, or an error for an anonymous one.
CREATE FUNCTION private.require_uid() RETURNS uuid
    LANGUAGE plpgsql STABLE
    SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    caller uuid := auth.uid();
BEGIN
    IF caller IS NULL THEN
        RAISE EXCEPTION 'not_signed_in' USING ERRCODE = '42501';
    END IF;
    RETURN caller;
END
$$;

-- A day string "YYYY-MM-DD" as a date; anything else is refused with the parameter's name.
CREATE FUNCTION private.day(p_text text, p_name text) RETURNS date
    LANGUAGE plpgsql IMMUTABLE
    SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    IF p_text IS NULL OR p_text !~ '^[0-9]{4}-[0-9]{2}-[0-9]{2}$' THEN
        RAISE EXCEPTION 'invalid_day: %', p_name USING ERRCODE = '22023';
    END IF;
    RETURN p_text::date;
EXCEPTION
    WHEN datetime_field_overflow OR invalid_datetime_format THEN
        RAISE EXCEPTION 'invalid_day: %', p_name USING ERRCODE = '22023';
END
$$;

-- A UUID parameter as a uuid; anything else is refused with the parameter's name.
CREATE FUNCTION private.uuid_param(p_text text, p_name text) RETURNS uuid
    LANGUAGE plpgsql IMMUTABLE
    SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    IF p_text IS NULL
       OR p_text !~ '^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$' THEN
        RAISE EXCEPTION 'invalid_id: %', p_name USING ERRCODE = '22023';
    END IF;
    RETURN p_text::uuid;
END
$$;

-- "steps" or "distance"; anything else is refused.
CREATE FUNCTION private.rank_by(p_text text) RETURNS text
    LANGUAGE plpgsql IMMUTABLE
    SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    IF p_text IS NULL OR p_text NOT IN ('steps', 'distance') THEN
        RAISE EXCEPTION 'invalid_rank_by' USING ERRCODE = '22023';
    END IF;
    RETURN p_text;
END
$$;

-- A row limit between 1 and the procedure's cap; anything else is refused rather than clamped, so a
-- client that asks for more learns it.
CREATE FUNCTION private.row_limit(p_limit integer, p_cap integer) RETURNS integer
    LANGUAGE plpgsql IMMUTABLE
    SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    IF p_limit IS NULL OR p_limit < 1 OR p_limit > p_cap THEN
        RAISE EXCEPTION 'invalid_limit: at most %', p_cap USING ERRCODE = '22023';
    END IF;
    RETURN p_limit;
END
$$;
GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA private TO anon, authenticated;
